/*
 * Reads a scene file and, depth first, the files it includes, giving a flat list in which included
 * files come before the file that names them. Read loads one file and calls Include for each
 * entry, which checks the path and calls Read again; the shared stack and includer map catch
 * cycles and repeats.
 */
#include "platform/content/scene_files.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "platform/content/content_file.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

struct Reader {
    fs::path root;
    std::vector<std::string> stack;               // the chain of files being read, for cycles
    std::map<std::string, std::string> includer;  // file -> the file that included it first
    std::vector<SceneFile> out;

    void Read(const std::string& name, const fs::path& full) {
        stack.push_back(name);
        Json json = LoadJsonFile(full, name);
        const ContentReader r(json, name);
        r.ExpectObject();
        r.AllowOnly({"include", "objects", "templates"});
        if (r.Has("include")) {
            const ContentReader list = r["include"];
            list.ExpectArray();
            for (std::size_t i = 0; i < list.size(); ++i) Include(list.at(i), name);
        }
        // Popped once its includes are done, so only files still being read can count as a cycle.
        stack.pop_back();
        // Added after its includes: if main includes a and b, and a includes c, the order is c, a,
        // b, main.
        out.push_back({name, std::move(json)});
    }

    void Include(const ContentReader& entry, const std::string& from) {
        const std::string text = entry.String();
        // Normalised so that "ui/../hud.json" and "hud.json" count as the same file.
        const fs::path rel = fs::path(text).lexically_normal();
        if (text.empty() || rel.is_absolute() || rel.has_root_name() || *rel.begin() == "..") {
            entry.Fail("include \"" + text +
                       "\" must be a path relative to the content root, inside it");
        }
        const std::string name = rel.generic_string();
        // Tested before includer, which has no entry for the starting file. If a includes b and b
        // includes a, the message shows "a -> b -> a".
        if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
            std::string chain;
            for (auto it = std::find(stack.begin(), stack.end(), name); it != stack.end(); ++it)
                chain += *it + " -> ";
            entry.Fail("include cycle: " + chain + name);
        }
        if (auto it = includer.find(name); it != includer.end()) {
            // Its objects would be made twice, and every path into them would become ambiguous.
            entry.Fail(name + " is already included by " + it->second);
        }
        includer[name] = from;
        // Named here, the fix (a typo in the include) is where the error points.
        std::error_code ec;
        if (!fs::exists(root / rel, ec)) entry.Fail("included file " + name + " not found");
        Read(name, root / rel);
    }
};

}  // namespace

std::string ContentFileName(const fs::path& contentRoot, const fs::path& file) {
    if (file.is_relative()) return file.lexically_normal().generic_string();
    const fs::path rel = file.lexically_normal().lexically_relative(contentRoot.lexically_normal());
    // A file outside the root keeps its full path as its name.
    if (rel.empty() || *rel.begin() == "..") return file.lexically_normal().generic_string();
    return rel.generic_string();
}

std::vector<SceneFile> ReadSceneFiles(const fs::path& contentRoot, const fs::path& file) {
    Reader reader;
    reader.root = contentRoot;
    const std::string name = ContentFileName(contentRoot, file);
    reader.Read(name, file.is_relative() ? contentRoot / file : file);
    // The explicit move avoids copying every parsed file, as a member of a local is not moved
    // implicitly.
    return std::move(reader.out);
}

}  // namespace vk
