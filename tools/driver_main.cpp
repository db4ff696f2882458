// haldrune-driver: runs the program headless and reads commands, one per
// line, from a script file or standard input.

#include <fstream>
#include <iostream>
#include <string>

#include "platform/services/local_store.h"
#include "testkit/driver.h"
#include "testkit/replay.h"

// Exits 0 on success, 1 when a script or a recording fails, and 2 for a bad command line or a
// script that cannot be opened.
int main(int argc, char** argv) {
    std::string script;
    std::string dataFolder;
    testkit::Harness::Options options;
    // Recognised only as the first argument; every argument after it is then a replay script.
    if (argc > 1 && std::string(argv[1]) == "--record") {
        // Each recorded game is played afresh and its digests are written
        // beside its script.
        if (argc == 2) {
            std::cerr << "haldrune-driver: --record takes one or more .replay scripts\n";
            return 2;
        }
        bool ok = true;
        // recordReplay stands before the && so that it still runs after an earlier failure. With
        // the operands swapped, one bad replay would skip the rest.
        for (int i = 2; i < argc; ++i)
            ok = testkit::recordReplay(argv[i], std::cout) && ok;
        return ok ? 0 : 1;
    }
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << "usage: haldrune-driver [--data FOLDER] [SCRIPT]\n"
                         "       haldrune-driver --record REPLAY...\n"
                         "Runs the program headless and reads commands from SCRIPT or standard input.\n"
                         "--data keeps the saved games in FOLDER, so that a later run finds them;\n"
                         "without it they live in a private folder removed at the end.\n"
                         "--record plays each recorded game and writes its digests beside it.\n"
                         "Commands:\n";
            // The command list comes from the driver itself, which needs a harness even just to
            // print it.
            testkit::Harness h(options);
            testkit::Driver d(h);
            std::cout << d.help();
            return 0;
        }
        if (a == "--data") {
            if (i + 1 >= argc) {
                std::cerr << "haldrune-driver: --data takes a folder\n";
                return 2;
            }
            // Steps over the folder as well, so the loop does not take it for the script.
            dataFolder = argv[++i];
            continue;
        }
        if (!script.empty()) {
            std::cerr << "haldrune-driver: one script at most\n";
            return 2;
        }
        script = a;
    }
    testkit::Harness harness(options);
    // The folder is a static setting of the store, so it has to be in place before the driver runs
    // its first command.
    if (!dataFolder.empty()) platform::LocalStore::setDataDirectory(dataFolder);
    testkit::Driver driver(harness);
    bool ok;
    // "-" is stored like a script name, so it counts towards the limit of one, but it reads
    // standard input.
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
