/*
 * Turns the argument list into an Options value, or into one error text for the first problem met.
 * ParseCommandLine walks the list once, checks numbers as it reads them and only records flags,
 * leaving the caller to act on them. When the list is used up it hands the result to CheckPaths,
 * which keeps output paths away from the files the run reads. HelpText describes the options by
 * hand, so a new option or a changed range has to be entered there as well as in the parser.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

#include "engine/prefs/Prefs.h"

namespace Quorvane {

namespace {

// Succeeds only when the whole text is one number that fits T. For "12x" from_chars reads 12 and
// stops at the x, so ptr differs from last and the text is refused; empty text, a leading space or
// a leading plus sign fails too. After that "12x" out already holds 12, so its value counts only
// when the result is true.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

// Shorter frames than this would take hours of real time to play a second of the game.
constexpr float kMinDt = 1e-4f;

// from_chars accepts "inf" and "nan" as floating-point text. NaN has to be stopped here, because
// it compares false with everything and would slip through a later test such as seconds < 0.
bool ParseFloat(const std::string& text, double& out) {
    if (!ParseNumber(text, out))
        return false;
    return std::isfinite(out);
}

}  // namespace

// Returns one string literal joined from the pieces below, so the pointer stays valid for the
// whole run and must not be freed.
const char* HelpText() {
    return "Usage: quorvane [options]\n"
           "  --help                 show this help and exit\n"
           "  --version              print the version and exit\n"
           "  --headless             no window and no sound device; frames run at a fixed frame time\n"
           "  --scene N              start at scene build index N (0 start, 1 menu, 2 level); default 0\n"
           "  --scene-file PATH      start at a scene file outside the build list\n"
           "  --level N              the level (1-30) to play when starting at scene 2 or a scene file\n"
           "  --frames N             stop after N frames\n"
           "  --seconds S            stop after S seconds of run time (frames x frame time)\n"
           "  --dt S                 fixed frame time in seconds (headless default 1/60; a window\n"
           "                         given it steps on it too, so its run repeats)\n"
           "  --seed N               seed every random generator (default 1)\n"
           "  --prefs PATH           the saved-progress store (default "
           "$XDG_DATA_HOME/quorvane/prefs.sqlite3)\n"
           "  --summary PATH         write a JSON summary of the run at exit\n"
           "  --log PATH             also append the log to PATH\n"
           "  --assets DIR           read assets from DIR instead of the build's asset folder\n"
           "  --size WxH             window size (default 1280x720)\n"
           "  --fullscreen           start in fullscreen (F11 toggles it)\n"
           "  --touch                show the on-screen touch controls from the start\n"
           "  --verbose              also print the debug lines (each shot, reload and host call)\n"
           "  --autoplay             a bot plays through the input layer: the menu's shop and level\n"
           "                         panel, the level, and NEXT or RESTART on its result panel\n"
           "  --campaign N           with the bot, stop once N levels are won (implies --autoplay)\n"
           "  --stop-on-outcome      end the run once the level's success or failure panel shows\n"
           "  --screenshot PATH      write a PNG of the last frame (F12 writes one any time)\n"
           "  --record PATH          record every frame's input\n"
           "  --replay PATH          play a recorded input stream back\n";
}

// Expects the arguments without the program name, since the first element is already read as an
// option. On false, error is set and out may be half filled, even with the refused number, so it
// should not be used. A repeated option overwrites the earlier value.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the argument after the current option, whatever it looks like: in "--scene -1"
        // the -1 is taken as the value and then refused by the range check. At the end of the list
        // it sets the error itself, so callers just return false.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Moving i on keeps the loop from reading the value as an option. The reference a
            // still names the option afterwards, as it is bound to the element and not to the
            // index.
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--scene") {
            if (!value(v))
                return false;
            if (!ParseNumber(v, out.scene) || out.scene < 0) {
                error = "--scene needs a build index (0 or more), not \"" + v + "\"";
                return false;
            }
        } else if (a == "--scene-file") {
            if (!value(out.sceneFile))
                return false;
        } else if (a == "--level") {
            if (!value(v))
                return false;
            if (!ParseNumber(v, out.level) || out.level < 1 || out.level > 30) {
                error = "--level needs a level from 1 to 30, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v))
                return false;
            if (!ParseNumber(v, out.frames) || out.frames < 0) {
                error = "--frames needs a frame count (0 or more), not \"" + v + "\"";
                return false;
            }
        } else if (a == "--seconds") {
            if (!value(v))
                return false;
            if (!ParseFloat(v, out.seconds) || out.seconds < 0) {
                error = "--seconds needs a number of seconds (0 or more), not \"" + v + "\"";
                return false;
            }
        } else if (a == "--dt") {
            // Read as a double and narrowed only after the checks. The upper limit is tested on
            // the double, so 1.00000001 is refused although it would round to 1 as a float.
            double dt = 0;
            if (!value(v))
                return false;
            // Checked as the float the frame loop steps on: 1e-50 would pass as a double and step by 0.
            if (!ParseFloat(v, dt) || static_cast<float>(dt) < kMinDt || dt > 1) {
                error = "--dt needs a frame time from 0.0001 to 1 second, not \"" + v + "\"";
                return false;
            }
            out.dt = static_cast<float>(dt);
            out.fixedStep = true;
        } else if (a == "--seed") {
            if (!value(v))
                return false;
            // Needs no range test of its own: a number too large for the field's type already
            // fails in ParseNumber.
            if (!ParseNumber(v, out.seed)) {
                error = "--seed needs a whole number (0 or more), not \"" + v + "\"";
                return false;
            }
        } else if (a == "--prefs") {
            if (!value(out.prefsPath))
                return false;
        } else if (a == "--summary") {
            if (!value(out.summaryPath))
                return false;
        } else if (a == "--log") {
            if (!value(out.logPath))
                return false;
        } else if (a == "--assets") {
            if (!value(out.assetsDir))
                return false;
        } else if (a == "--size") {
            if (!value(v))
                return false;
            // "1280x720" splits at index 4 into "1280" and "720". The missing-x test must come
            // first, or the split would work on npos. A second x, as in "1280x720x2", stays in the
            // height text and makes it fail.
            const size_t x = v.find('x');
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), out.width) ||
                !ParseNumber(v.substr(x + 1), out.height) || out.width < 64 || out.height < 64 ||
                out.width > 8192 || out.height > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels (64 to 8192 each), not \"" + v + "\"";
                return false;
            }
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--touch") {
            out.touch = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--campaign") {
            if (!value(v))
                return false;
            if (!ParseNumber(v, out.campaign) || out.campaign < 1) {
                error = "--campaign needs a number of levels (1 or more), not \"" + v + "\"";
                return false;
            }
            out.autoplay = true;
        } else if (a == "--stop-on-outcome") {
            out.stopOnOutcome = true;
        } else if (a == "--screenshot") {
            if (!value(out.screenshotPath))
                return false;
        } else if (a == "--record") {
            if (!value(out.recordPath))
                return false;
        } else if (a == "--replay") {
            if (!value(out.replayPath))
                return false;
        } else {
            // A bare word such as a file name ends up here too, as no positional arguments are
            // taken.
            error = "unknown option " + a + " (see --help)";
            return false;
        }
    }
    // Has to wait for the end of the loop: --replay or --prefs may come after the output option it
    // clashes with.
    return CheckPaths(out, error);
}

bool CheckPaths(const Options& o, std::string& error) {
    namespace fs = std::filesystem;
    // Compares where two paths lead, not their spelling: "runs/../a.rec" matches "a.rec" when runs
    // is a plain folder. The weak form is used because an output file need not exist yet. Empty
    // means the option was not given and matches nothing, so two unset options do not clash.
    const auto same = [](const std::string& a, const std::string& b) {
        std::error_code ec;
        return !a.empty() && !b.empty() &&
               fs::weakly_canonical(fs::absolute(a, ec), ec).lexically_normal() ==
                   fs::weakly_canonical(fs::absolute(b, ec), ec).lexically_normal();
    };
    std::error_code ec;
    // With the error code a store that does not exist yet just gives false here instead of
    // throwing, so a new file name is accepted.
    if (!o.prefsPath.empty() && fs::is_directory(o.prefsPath, ec)) {
        error = "--prefs names a folder, not a store file: \"" + o.prefsPath + "\"";
        return false;
    }
    // Nothing the run writes may be a file it reads: the store, or the recording being replayed.
    const std::string store = o.prefsPath.empty() ? Engine::Prefs::DefaultPath() : o.prefsPath;
    // Pairs the option's name, for the message, with a pointer into o, which outlives the loop. A
    // new option that writes a file needs a row here to be checked.
    const std::pair<const char*, const std::string*> outputs[] = {{"--record", &o.recordPath},
                                                                  {"--summary", &o.summaryPath},
                                                                  {"--log", &o.logPath},
                                                                  {"--screenshot", &o.screenshotPath}};
    for (const auto& [option, path] : outputs) {
        if (same(*path, store)) {
            error = std::string(option) + " names the saved-progress store \"" + store +
                    "\"; choose another file";
            return false;
        }
        // Without --replay the path is empty and this test never matches.
        if (same(*path, o.replayPath)) {
            error = std::string(option) + " names the recording --replay reads \"" + o.replayPath +
                    "\"; choose another file";
            return false;
        }
    }
    return true;
}

}  // namespace Quorvane
