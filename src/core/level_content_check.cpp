/*
 * Walks the raw JSON of scene files and stops at the first level table that breaks the rules. The
 * path overload reads the files and hands them to the vector overload, which feeds each file's
 * objects list and templates map to CheckObject. That function recurses through children and
 * passes each level bar component to CheckTable, which reports through Fail on the JSON node at
 * fault. No state is kept between calls.
 */
#include "core/level_content_check.h"

#include <string>

#include "platform/content/content_file.h"

namespace vk {
namespace {

constexpr const char* kKind = "LevelBarHandling";
constexpr const char* kTable = "pointsRequiredPerLevel";

// Reads the written JSON directly: only the level bar's own component is looked at, and the
// loader judges the form of everything else afterwards.
void CheckTable(const ContentReader& component, const std::string& object) {
    const std::string who = std::string(kKind) + " of " + object + ": ";
    if (!component.Has("fields") || !component["fields"].Has(kTable)) {
        // The error is placed on the fields object when there is one and on the component
        // otherwise, so the reported path names a node that exists.
        const ContentReader where = component.Has("fields") ? component["fields"] : component;
        where.Fail(who + "give " + kTable + " (entry n: the points level n needs; entry 0 unused)");
    }
    const ContentReader table = component["fields"][kTable];
    table.ExpectArray();
    // Two entries are the least that pass. The loop starts at 1, so the value of entry 0 is not
    // read: [0, 50] passes, while [0, 50, 0] fails at level 2.
    if (table.size() < 2) table.Fail(who + kTable + " needs entry 0 and at least one level");
    for (std::size_t i = 1; i < table.size(); ++i) {
        const int points = table.at(i).Int();
        if (points < 1) {
            table.at(i).Fail(who + "level " + std::to_string(i) +
                             " must need at least 1 point, got " + std::to_string(points));
        }
    }
}

void CheckObject(const ContentReader& o) {
    if (!o.IsObject()) return;  // the loader names malformed objects
    const std::string name = o.String("name", "");
    if (o.Has("components") && o["components"].IsArray()) {
        const ContentReader list = o["components"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ContentReader c = list.at(i);
            if (c.IsObject() && c.String("type", "") == kKind) CheckTable(c, name);
        }
    }
    if (o.Has("children") && o["children"].IsArray()) {
        const ContentReader kids = o["children"];
        for (std::size_t i = 0; i < kids.size(); ++i) CheckObject(kids.at(i));
    }
}

}  // namespace

void CheckLevelContent(const std::vector<SceneFile>& files) {
    for (const SceneFile& file : files) {
        const ContentReader r(file.json, file.name);
        // Files whose root is not an object are skipped, as are lists of the wrong form below,
        // because only level tables are judged here.
        if (!r.IsObject()) continue;
        if (r.Has("objects") && r["objects"].IsArray()) {
            const ContentReader list = r["objects"];
            for (std::size_t i = 0; i < list.size(); ++i) CheckObject(list.at(i));
        }
        if (r.Has("templates") && r["templates"].IsObject()) {
            for (const auto& [name, body] : r["templates"].Members()) CheckObject(body);
        }
    }
}

void CheckLevelContent(const std::filesystem::path& contentRoot,
                       const std::filesystem::path& file) {
    CheckLevelContent(ReadSceneFiles(contentRoot, file));
}

}  // namespace vk
