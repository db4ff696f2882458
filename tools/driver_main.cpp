// haldrune-driver: runs the program headless and reads commands, one per
// line, from a script file or standard input.

#include <fstream>
#include <iostream>
#include <string>

#include "testkit/driver.h"

int main(int argc, char** argv) {
    std::string script;
    testkit::Harness::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << "usage: haldrune-driver [SCRIPT]\n"
                         "Runs the program headless and reads commands from SCRIPT or standard input.\n"
                         "Commands:\n";
            testkit::Harness h(options);
            testkit::Driver d(h);
            std::cout << d.help();
            return 0;
        }
        if (!script.empty()) {
            std::cerr << "haldrune-driver: one script at most\n";
            return 2;
        }
        script = a;
    }
    testkit::Harness harness(options);
    testkit::Driver driver(harness);
    bool ok;
    if (script.empty() || script == "-") {
        ok = driver.runScript(std::cin, std::cout);
    } else {
        std::ifstream in(script);
        if (!in) {
            std::cerr << "haldrune-driver: cannot read " << script << "\n";
            return 2;
        }
        ok = driver.runScript(in, std::cout);
    }
    return ok ? 0 : 1;
}
