// haldrune: the desktop program.

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/Utils.h"
#include "haldrune/desktop/Main.h"
#include "haldrune/game/sound/SoundSynth.h"
#include "haldrune/gui/main/StartMenu.h"
#include "platform/art/art_library.h"
#include "platform/display/container.h"
#include "platform/display/dispatch.h"
#include "platform/services/device.h"
#include "platform/services/http_client.h"
#include "platform/services/lifecycle.h"
#include "platform/services/local_store.h"
#include "platform/services/runtime.h"
#include "platform/services/sound.h"
#include "shell/data_dir.h"
#include "shell/mixer_audio.h"
#include "shell/window_settings.h"
#include "shell/window_shell.h"

namespace {

// The size the game's screens are laid out for. The window options and the sample's scaling both
// use it, so they must agree.
constexpr double DESIGN_WIDTH = 1024, DESIGN_HEIGHT = 600;

// The stream is the caller's choice: standard output for --help, standard error after an unknown
// option.
void usage(std::ostream& out) {
    out << "usage: haldrune2 [OPTION]...\n"
           "Starts the game in a window.\n"
           "\n"
           "  --window WIDTHxHEIGHT  open the window at this size, 400x240 at least\n"
           "                         (shrunk to fit the screen)\n"
           "  --fullscreen           start full screen; F11 switches while playing\n"
           "  --help                 print this help and exit\n"
           "  --version              print the version and exit\n"
           "\n"
           "Without --window or --fullscreen the window opens as it was last left, or\n"
           "as large as fits the screen. That is kept in haldrune2/window.ini under\n"
           "$XDG_CONFIG_HOME (~/.config). Ctrl+Q quits.\n"
           "\n"
           "For the window test:\n"
           "  --sample        show the runtime's sample art instead of the game\n"
           "  --trace-clicks  print \"ready\" and the device's screen size after the first\n"
           "                  frame, each click with the path of the object it reached\n"
           "                  and its design coordinates, the exit notifications, and\n"
           "                  how long the quit took\n"
           "  --test-seed N   open every new game at seed N, its pictures' chance\n"
           "                  included, so that the window shows what the driver does\n";
}

// One line per click: the target's path of names from the stage and the
// point in the coordinates of the stage's first child (design units, as the
// root is scaled to the design).
void traceClicks(platform::Runtime& rt) {
    // The listener belongs to the stage, so holding the stage strongly in it could keep the stage
    // alive through its own listener.
    std::weak_ptr<platform::Stage> weakStage = rt.stage();
    rt.stage()->addEventListener(platform::EventType::Click, [weakStage](platform::Event& e) {
        auto stage = weakStage.lock();
        if (!stage || !e.target) return;
        std::string path;
        const platform::DisplayObject* top = nullptr;
        // Climbs from the target to the stage, putting each name in front of the path and "-" for
        // an unnamed object. The loop leaves top at the stage's direct child, whose coordinates
        // are the design units. A click on the stage itself leaves the path empty and top null,
        // and its stage coordinates are printed as they are.
        for (const platform::DisplayObject* o = e.target; o && o != stage.get();
             o = o->parentObject().get()) {
            path = (o->name().empty() ? "-" : o->name()) + (path.empty() ? "" : "." + path);
            top = o;
        }
        platform::Point d =
            top ? top->globalToLocal({e.stageX, e.stageY}) : platform::Point{e.stageX, e.stageY};
        std::printf("click %s %.1f %.1f\n", path.c_str(), d.x, d.y);
        // Output to a pipe is buffered, so without the flush a program reading the trace would not
        // see the click in time.
        std::fflush(stdout);
    });
}

// The sample art fitted to the window as the game's screens are: scaled to
// fit the 1024 x 600 design and centred.
void showSample(platform::Runtime& rt, const std::filesystem::path& artDir) {
    auto& lib = platform::ArtLibrary::instance();
    lib.loadFile((artDir / "sample.svg").string());
    auto root = std::make_shared<platform::Container>();
    root->setName("root");
    auto art = lib.create("GfxSample");
    // main catches this, prints the message and exits with 1.
    if (!art) throw std::runtime_error("the sample art has no GfxSample");
    art->setName("sample");
    root->addChild(art);
    rt.stage()->addChild(root);
    double w = rt.stage()->stageWidth(), h = rt.stage()->stageHeight();
    // The smaller ratio makes the whole design fit, and the space left over is split evenly. A
    // 1280x600 stage gives ratios 1.25 and 1, so the scale is 1 and the root moves right by (1280
    // - 1024) / 2 = 128 and down by 0.
    double s = std::min(w / DESIGN_WIDTH, h / DESIGN_HEIGHT);
    root->setScale(s);
    root->setPosition((w - DESIGN_WIDTH * s) / 2, (h - DESIGN_HEIGHT * s) / 2);
}

}  // namespace

int main(int argc, char** argv) {
    // Large buffers (frames, pictures, the music being made) go back to the
    // system when freed, instead of raising the threshold and staying put.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
    // The store's writer, the sound worker and SDL's threads would each get a
    // heap of their own that keeps what they freed; they share one instead.
    mallopt(M_ARENA_MAX, 2);
    bool sample = false, trace = false;
    shell::WindowShell::Options options;
    options.title = "Haldrune 2";
    options.design = {static_cast<int>(DESIGN_WIDTH), static_cast<int>(DESIGN_HEIGHT)};
    // Set once the command line has settled how the window opens; the saved settings are then not
    // applied, not even for the part that was not given.
    bool chosen = false;
    // Options take effect in order and the first bad one ends the program, so an error before
    // --help wins over the help. A bad command line exits with 2, a failure to start with 1.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(std::cout);
            return 0;
        }
        if (a == "--version") {
            std::cout << "Haldrune 2 " << haldrune::Config::VERSION << "\n";
            return 0;
        }
        if (a == "--sample") {
            sample = true;
        } else if (a == "--trace-clicks") {
            trace = true;
        } else if (a == "--test-seed") {
            // Takes the next argument as the value, and ++i keeps the loop from reading it again
            // as an option. When nothing follows, the empty text goes through the same check.
            const std::string value = i + 1 < argc ? argv[++i] : "";
            if (!haldrune::StartMenu::fixTestSeed(value)) {
                std::cerr << "haldrune: --test-seed wants a seed from 0 to "
                          << haldrune::Utils::MAX_ORIGINAL_SEED - 1 << ", not '" << value << "'\n";
                return 2;
            }
        } else if (a == "--fullscreen") {
            options.fullscreen = true;
            chosen = true;
        } else if (a == "--window" || a.rfind("--window=", 0) == 0) {
            // Both "--window 1280x750" and "--window=1280x750" are accepted; the 9 characters cut
            // off are "--window=".
            std::string value = a == "--window" ? (i + 1 < argc ? argv[++i] : "") : a.substr(9);
            options.size = shell::parseSize(value);
            if (!options.size) {
                std::cerr << "haldrune2: --window wants WIDTHxHEIGHT, such as 1280x750, not '" << value
                          << "'\n";
                return 2;
            }
            // Checked apart from the parsing, so that a well-formed but small size gets a message
            // naming the smallest one allowed.
            if (!shell::WindowSettings::bigEnough(*options.size)) {
                const auto min = shell::WindowSettings::kMinSize;
                std::cerr << "haldrune: --window " << value << " is too small to play in; the smallest is "
                          << min.width << "x" << min.height << "\n";
                return 2;
            }
            chosen = true;
        } else {
            std::cerr << "haldrune2: unknown option '" << a << "'\n";
            usage(std::cerr);
            return 2;
        }
    }

    // Done before a window opens, so a misplaced installation ends with one line on standard
    // error.
    const auto candidates = shell::dataDirCandidates(shell::runningExecutable());
    const auto dataDir = shell::findDataDir(candidates);
    if (!dataDir) {
        std::cerr << shell::missingDataMessage(candidates) << "\n";
        return 1;
    }
    const auto artDir = *dataDir / "art";

    const auto settingsFile = shell::WindowSettings::defaultPath();
    // Loaded even when the command line decides the window, because the same object is updated and
    // saved on the way out.
    auto settings = shell::WindowSettings::load(settingsFile);
    if (!chosen) {
        options.size = settings.window;
        options.fullscreen = settings.fullscreen;
    }

    shell::WindowShell window;
    std::string error;
    if (!window.open(options, error)) {
        std::cerr << "haldrune2: no display available (" << error << ")\n";
        return 1;
    }
    // Declared after the window, so it is destroyed first; the window it is attached to outlives
    // it.
    platform::Runtime runtime;
    // The window's drawable size is the device's screen before the game asks for it.
    window.attach(runtime);
    // The clock refers to the local runtime. On the normal way out Sound::reset() drops this
    // backend while the runtime still exists, so keep that call before the end of main.
    platform::Sound::setBackend(shell::MixerAudio::open([&runtime] { return runtime.millis(); },
                                                        haldrune::SoundSynth::SAMPLE_RATE, 1));
    // Holds a reference to the local window, which is why it is cleared after the loop ends.
    haldrune::ConfigDevice::quitApplication = [&window] { window.requestQuit(); };
    try {
        // Either option turns the trace on, and the listeners are added before the launch so that
        // they are in place when the game starts.
        if (trace || sample) {
            traceClicks(runtime);
            for (const auto& entry : {std::pair{platform::LifecycleEvent::Closing, "closing"},
                                      std::pair{platform::LifecycleEvent::Exiting, "exiting"}})
                platform::Lifecycle::addListener(entry.first, [name = entry.second] {
                    std::printf("%s\n", name);
                    std::fflush(stdout);
                });
        }
        // Saves are compressed and written off the frame loop.
        platform::LocalStore::setWritesInBackground(true);
        if (sample)
            showSample(runtime, artDir);
        else
            haldrune::Main::launch(runtime, artDir.string());
    } catch (const std::exception& e) {
        std::cerr << "haldrune2: " << e.what() << "\n";
        return 1;
    }
    // The callback prints the line a window test waits for, with the device's screen size at that
    // moment.
    window.run(runtime, [sample, trace] {
        if (sample || trace) {
            std::printf("ready %dx%d\n", platform::Device::screenWidth(), platform::Device::screenHeight());
            std::fflush(stdout);
        }
    });
    // Read before close(), while the window still has a size and mode to report. The current state
    // is saved, whether it began from the command line or from the settings.
    settings.window = window.windowedSize();
    settings.fullscreen = window.fullscreen();
    window.close();
    haldrune::ConfigDevice::quitApplication = nullptr;
    // With no settings path there is nowhere to write, so that failure stays silent. A failed save
    // is reported but does not change the exit code.
    if (!settings.save(settingsFile) && !settingsFile.empty())
        std::cerr << "haldrune2: could not write " << settingsFile.string() << "\n";
    // A report already on its way gets a moment to arrive; the quit does not wait longer.
    platform::HttpClient::waitForIdle(std::chrono::milliseconds(250));
    // Comes after the short wait, which gives requests under way up to a quarter of a second to
    // finish.
    platform::HttpClient::shutdown();
    // The saves under way are finished before the process ends.
    platform::LocalStore::finishWrites();
    platform::Sound::reset();
    if (trace || sample) {
        // How long the way out took once the quit was asked for.
        std::printf("quit %llu ms\n",
                    static_cast<unsigned long long>(SDL_GetTicks64() - window.quitRequestedAt()));
        std::fflush(stdout);
    }
    return 0;
}
