// haldrune: the desktop program.

#include <cstdio>
#include <iostream>
#include <string>

#include "haldrune/ConfigDevice.h"
#include "haldrune/desktop/Main.h"
#include "platform/art/art_library.h"
#include "platform/display/container.h"
#include "platform/display/dispatch.h"
#include "platform/services/http_client.h"
#include "platform/services/runtime.h"
#include "platform/services/sound.h"
#include "shell/mixer_audio.h"
#include "shell/window_shell.h"

namespace {

constexpr double DESIGN_WIDTH = 1024, DESIGN_HEIGHT = 600;

void usage(std::ostream& out) {
    out << "usage: haldrune [OPTION]\n"
           "Starts the game in a window.\n"
           "\n"
           "  --sample     show the runtime's sample art instead of the game and print\n"
           "               each click on it with its design coordinates (for the\n"
           "               window test)\n"
           "  --help       print this help and exit\n"
           "  --version    print the version and exit\n";
}

// The sample art fitted to the window as the game's screens are: scaled to
// fit the 1024 x 600 design and centred.
void showSample(platform::Runtime& rt) {
    auto& lib = platform::ArtLibrary::instance();
    lib.loadFile(std::string(HALDRUNE_ASSET_DIR) + "/art/sample.svg");
    auto root = std::make_shared<platform::Container>();
    root->setName("root");
    auto art = lib.create("GfxSample");
    if (!art) throw std::runtime_error("the sample art has no GfxSample");
    art->setName("sample");
    root->addChild(art);
    rt.stage()->addChild(root);
    auto fit = [root, &rt] {
        double w = rt.stage()->stageWidth(), h = rt.stage()->stageHeight();
        double s = std::min(w / DESIGN_WIDTH, h / DESIGN_HEIGHT);
        root->setScale(s);
        root->setPosition((w - DESIGN_WIDTH * s) / 2, (h - DESIGN_HEIGHT * s) / 2);
    };
    fit();
    rt.stage()->addEventListener(platform::EventType::Resize, [fit](platform::Event&) { fit(); });
    std::weak_ptr<platform::Container> weakRoot = root;
    rt.stage()->addEventListener(platform::EventType::Click, [weakRoot](platform::Event& e) {
        auto r = weakRoot.lock();
        if (!r || !e.target) return;
        platform::Point d = r->globalToLocal({e.stageX, e.stageY});
        std::printf("click %s %.1f %.1f\n", e.target->name().c_str(), d.x, d.y);
        std::fflush(stdout);
    });
}

}  // namespace

int main(int argc, char** argv) {
    bool sample = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(std::cout);
            return 0;
        }
        if (a == "--version") {
            std::cout << "haldrune " << HALDRUNE_VERSION << "\n";
            return 0;
        }
        if (a == "--sample") {
            sample = true;
            continue;
        }
        std::cerr << "haldrune: unknown option '" << a << "'\n";
        usage(std::cerr);
        return 2;
    }

    shell::WindowShell window;
    std::string error;
    if (!window.open("Haldrune 2", 1024, 600, error)) {
        std::cerr << "haldrune: no display available (" << error << ")\n";
        return 1;
    }
    platform::Runtime runtime;
    platform::Sound::setBackend(shell::MixerAudio::open([&runtime] { return runtime.millis(); }));
    haldrune::ConfigDevice::quitApplication = [&window] { window.requestQuit(); };
    try {
        if (sample)
            showSample(runtime);
        else
            haldrune::Main::launch(runtime);
    } catch (const std::exception& e) {
        std::cerr << "haldrune: " << e.what() << "\n";
        return 1;
    }
    window.run(runtime, [sample] {
        if (sample) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    });
    haldrune::ConfigDevice::quitApplication = nullptr;
    platform::HttpClient::waitForIdle(std::chrono::milliseconds(2000));
    platform::HttpClient::shutdown();
    platform::Sound::reset();
    return 0;
}
