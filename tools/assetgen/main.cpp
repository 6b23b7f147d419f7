/*
 * Turns the command line into one or two jobs: generating the asset files and drawing a contact
 * sheet of the models. All options are read before a job starts, so a bad one writes nothing. The
 * files come first, and if they fail the sheet is not drawn; the sheet fetches the models for
 * itself. Exit code 0 means success or help, 1 a failed job and 2 wrong usage.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/OutputTree.h"
#include "tools/assetgen/PngWriter.h"

namespace {

void Usage() {
    std::puts(
        "usage: assetgen --out DIR [--contact-sheet PNG]\n"
        "  --out DIR            write every generated model, texture, sprite and sound under DIR\n"
        "  --contact-sheet PNG  also draw every model in its rest pose and mid-stride into one picture");
}

// Each model twice, side by side: at rest, and a quarter into its walk, flight, shot or swing.
bool WriteContactSheet(const std::string& path) {
    const auto models = Assetgen::Generator::Models();
    constexpr int kPerRow = 6;
    const int count = static_cast<int>(models.size());
    // Rounds the row count up: 13 models need (13 + 5) / 6 = 3 rows. Columns are doubled for the
    // two pictures of a model.
    Assetgen::ContactSheet sheet(kPerRow * 2, (count + kPerRow - 1) / kPerRow, 160);
    for (int i = 0; i < count; ++i) {
        const auto& model = models[static_cast<size_t>(i)];
        sheet.Draw(model, "", 0.f, (i % kPerRow) * 2, i / kPerRow);
        // The first name found wins, and a model with none of these clips gets no second picture.
        // A 0.5 s swing is shown at 0.125 s.
        for (const char* name : {"Walk", "Fly", "Fire", "Swing"}) {
            const auto clip = std::find_if(model.clips.begin(), model.clips.end(),
                                           [&](const Assetgen::ClipData& c) { return c.name == name; });
            if (clip == model.clips.end())
                continue;
            sheet.Draw(model, clip->name, clip->length * 0.25f, (i % kPerRow) * 2 + 1, i / kPerRow);
            break;
        }
    }
    Assetgen::OutputTree out(".");
    const auto& image = sheet.image();
    return out.Write(path, Assetgen::PngWriter::Rgba8(image.width(), image.height(), image.Rgba8()));
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, sheetPath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc) {
            sheetPath = argv[++i];
        } else {
            Usage();
            // An option given last without its value also ends up here, since i + 1 < argc fails,
            // and exits with 2.
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    if (outDir.empty() && sheetPath.empty()) {
        Usage();
        return 2;
    }
    if (!outDir.empty()) {
        Assetgen::OutputTree out(outDir);
        if (!Assetgen::Generator::Run(out)) {
            std::fprintf(stderr, "assetgen: %s\n", out.error().c_str());
            return 1;
        }
        std::printf("assetgen: %zu files under %s\n", out.written().size(), outDir.c_str());
    }
    if (!sheetPath.empty() && !WriteContactSheet(sheetPath)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", sheetPath.c_str());
        return 1;
    }
    return 0;
}
