// No source of src/ includes a header of a layer above its own or beside it (the layer table,
// MOLEHOP_LAYERS in cmake/Molehop.cmake). tools/, tests/, bench/ and fuzz/ may include anything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Which library of a layer a path belongs to: siblings of one layer (content, ads, crosspromo) are
// separate libraries, except gameplay and screens, which are one.
std::string LibraryOf(const std::string& path) {
    std::string top = path.substr(0, path.find('/'));
    if (top == "screens") return "gameplay";
    return top;
}

// Each layer is a list of folders below src/.
class LayerTable {
public:
    explicit LayerTable(const std::string& table) {
        std::istringstream layers(table);
        std::string layer;
        while (layers >> layer) {
            std::istringstream members(layer);
            std::string folder;
            while (std::getline(members, folder, ',')) folders_.push_back({folder, index_});
            ++index_;
        }
    }

    // The layer of a path below src/ ("engine/core/Runtime.h"): its longest listed folder wins.
    std::optional<int> LayerOf(const std::string& path) const {
        std::optional<int> layer;
        std::size_t longest = 0;
        for (const auto& [folder, index] : folders_) {
            if ((path == folder || path.starts_with(folder + "/")) && folder.size() > longest) {
                layer = index;
                longest = folder.size();
            }
        }
        return layer;
    }

    // The header is of a layer below the includer's, or of the includer's own library.
    bool MayInclude(const std::string& from, const std::string& header) const {
        auto own = LayerOf(from), used = LayerOf(header);
        if (!own || !used) return true;  // not a library folder (a folder in no layer is reported apart)
        return *used < *own || (*used == *own && LibraryOf(from) == LibraryOf(header));
    }

private:
    std::vector<std::pair<std::string, int>> folders_;
    int index_ = 0;
};

struct Violation {
    std::string file;
    int line;
    std::string header;
};

// Calls `visit(from, line, header)` for every quoted include of the sources below `src`.
template <class Visit>
void ForEachInclude(const fs::path& src, const Visit& visit) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        auto extension = entry.path().extension();
        if (extension != ".h" && extension != ".cpp" && extension != ".hpp") continue;
        std::string from = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            std::smatch match;
            if (std::regex_search(text, match, include)) visit(from, line, match[1].str());
        }
    }
}

std::vector<Violation> FindViolations(const fs::path& src, const LayerTable& table) {
    std::vector<Violation> found;
    ForEachInclude(src, [&](const std::string& from, int line, const std::string& header) {
        if (!table.MayInclude(from, header)) found.push_back({from, line, header});
    });
    return found;
}

fs::path SourceFolder() {
    const char* source = std::getenv("MOLEHOP_SOURCE_DIR");
    return source ? fs::path(source) / "src" : fs::path();
}

const LayerTable& Layers() {
    static const LayerTable table(MOLEHOP_LAYERS);
    return table;
}

TEST(LayerTest, TheTableReadsAsTheDesignHasIt) {
    const LayerTable& table = Layers();
    struct Case {
        const char* from;
        const char* header;
        bool allowed;
    };
    for (const Case& c : {
             Case{"utils/FileUtilities.cpp", "engine/core/Application.h", true},
             Case{"utils/FileUtilities.cpp", "services/MessageBus.h", false},
             Case{"services/MessageBus.cpp", "utils/DoOnMainThread.h", true},
             Case{"services/startup/GameInitialManager.cpp", "ads/AdHelper.h", false},
             Case{"ads/AdHelper.cpp", "services/startup/GameInitialManager.h", true},
             Case{"content/ContentKey.cpp", "ads/AdsManager.h", false},
             Case{"screens/Panel.cpp", "gameplay/Ball.h", true},
             Case{"gameplay/Ball.cpp", "screens/Panel.h", true},
             Case{"gameplay/Ball.cpp", "app/Scenes.h", false},
             Case{"engine/core/Runtime.cpp", "sdk/firebase/Firebase.h", false},
             Case{"desktop/Host.cpp", "app/Scenes.h", true},
             Case{"sim/SimMain.cpp", "app/SimOptions.h", true},
             Case{"sim/SimMain.cpp", "desktop/DesktopHost.h", false},
             Case{"desktop/DesktopHost.cpp", "sim/AdsDemo.h", false},
             Case{"app/Scenes.cpp", "sim/AdsDemo.h", false},
             Case{"desktop/DesktopHost.cpp", "render/GlRenderer.h", true},
             Case{"render/GlRenderer.cpp", "art/ArtTextures.h", true},
             Case{"render/GlRenderer.cpp", "gameplay/Ball.h", false},
             Case{"render/GlRenderer.cpp", "mixer/Mixer.h", false},
             Case{"mixer/Mixer.cpp", "engine/audio/AudioBackend.h", true},
             Case{"web/WebHost.cpp", "render/GlRenderer.h", true},
             Case{"web/WebHost.cpp", "app/HostDriving.h", true},
             Case{"web/WebHost.cpp", "desktop/EventPump.h", false},
             Case{"desktop/DesktopHost.cpp", "web/WebAudio.h", false},
         }) {
        SCOPED_TRACE(std::string(c.from) + " includes " + c.header);
        EXPECT_EQ(table.MayInclude(c.from, c.header), c.allowed);
    }
}

TEST(LayerTest, NoSourceIncludesAHeaderOfALayerAboveItsOwn) {
    fs::path src = SourceFolder();
    ASSERT_TRUE(fs::is_directory(src)) << "MOLEHOP_SOURCE_DIR names the source tree";

    for (const auto& entry : fs::directory_iterator(src)) {
        if (entry.is_directory()) {
            EXPECT_TRUE(Layers().LayerOf(entry.path().filename().string()))
                << "src/" << entry.path().filename().string() << " is in no layer of MOLEHOP_LAYERS";
        }
    }

    std::string report;
    for (const Violation& v : FindViolations(src, Layers()))
        report += "  src/" + v.file + ":" + std::to_string(v.line) + " includes \"" + v.header + "\"\n";
    EXPECT_TRUE(report.empty()) << "includes of a layer above or beside the includer's own:\n" << report;
}

// The engine's umbrella header is a convenience for tools and tests: a source of the game includes the
// headers it uses, and a header forward-declares what it only names.
TEST(LayerTest, NoSourceOfTheGameIncludesTheEnginesUmbrellaHeader) {
    fs::path src = SourceFolder();
    ASSERT_TRUE(fs::is_directory(src)) << "MOLEHOP_SOURCE_DIR names the source tree";
    std::string report;
    ForEachInclude(src, [&](const std::string& from, int line, const std::string& header) {
        if (header == "engine/Engine.h") report += "  src/" + from + ":" + std::to_string(line) + "\n";
    });
    EXPECT_TRUE(report.empty()) << "includes of engine/Engine.h:\n" << report;
}

}  // namespace
