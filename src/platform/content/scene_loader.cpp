/*
 * Loads a scene in one call. The files are parsed into descriptions, template names are linked,
 * and each template is tried out in a scratch scene; only then are the real objects created, wired
 * and finally awakened. A ContentError while creating or wiring sends the recorded roots to
 * Scene::Destroy and is passed on to the caller.
 */
#include "platform/content/scene_loader.h"

#include "platform/content/content_file.h"
#include "platform/content/json_template.h"
#include "platform/content/scene_builder.h"
#include "platform/content/scene_files.h"
#include "platform/core/scene.h"

namespace vk {
namespace {

// Gathers the contents of all files. byName holds bare pointers to templates owned by the
// templates list.
struct ParsedScene {
    std::vector<ObjectDescription> objects;
    std::vector<std::shared_ptr<JsonTemplate>> templates;
    std::map<std::string, JsonTemplate*, std::less<>> byName;
    std::map<std::string, ContentLocation, std::less<>> definedAt;
};

void ReadFile(const SceneFile& file, ParsedScene& out) {
    const ContentReader r(file.json, file.name);
    if (r.Has("objects")) {
        const ContentReader list = r["objects"];
        list.ExpectArray();
        for (std::size_t i = 0; i < list.size(); ++i)
            out.objects.push_back(ReadObjectDescription(list.at(i), false));
    }
    if (r.Has("templates")) {
        for (const auto& [name, body] : r["templates"].Members()) {
            if (name.empty()) body.Fail("a template needs a non-empty name");
            // definedAt spans all files, so the message can name the file and place of the first
            // definition.
            if (auto it = out.definedAt.find(name); it != out.definedAt.end()) {
                body.Fail("template \"" + name + "\" is already defined in " + it->second.file +
                          " at " + it->second.path);
            }
            out.definedAt.emplace(name, body.location());
            auto tmpl = std::make_shared<JsonTemplate>(name, ReadObjectDescription(body, true));
            out.byName.emplace(name, tmpl.get());
            out.templates.push_back(std::move(tmpl));
        }
    }
}

// Needs byName complete, so it runs only after the last file is read; this lets a value name a
// template that is defined later.
void LinkTemplates(ObjectDescription& object, const ParsedScene& parsed) {
    ForEachTemplateValue(object, [&parsed](ContentValue& v) {
        auto it = parsed.byName.find(v.text);
        if (it == parsed.byName.end()) {
            std::string known;
            for (const auto& [name, t] : parsed.byName) known += (known.empty() ? "" : ", ") + name;
            v.where.Fail("unknown template \"" + v.text +
                         "\" (templates: " + (known.empty() ? "none" : known) + ")");
        }
        v.linked = it->second;
    });
}

}  // namespace

const ObjectTemplate* SceneContent::FindTemplate(std::string_view name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second;
}

SceneContent LoadSceneFile(Scene& scene, const std::filesystem::path& contentRoot,
                           const std::filesystem::path& file) {
    return LoadSceneFiles(scene, ReadSceneFiles(contentRoot, file));
}

SceneContent LoadSceneFiles(Scene& scene, const std::vector<SceneFile>& files) {
    // Everything that can be checked without the scene is checked before the scene is touched.
    ParsedScene parsed;
    for (const SceneFile& f : files) ReadFile(f, parsed);
    for (ObjectDescription& o : parsed.objects) LinkTemplates(o, parsed);
    for (auto& t : parsed.templates) LinkTemplates(t->description(), parsed);
    if (!parsed.templates.empty()) {
        // The scratch scene ends with this block, before any object is made in the real one.
        Scene scratch(scene.name() + " (template check)", scene.services());
        for (const auto& t : parsed.templates) t->Check(scratch);
    }

    SceneContent content;
    for (const SceneFile& f : files) content.files.push_back(f.name);
    for (auto& t : parsed.templates) {
        content.templates.emplace(t->Name(), t.get());
        // Sharing ownership with the scene keeps the pointers in content valid after parsed is
        // gone.
        scene.KeepAlive(t);
    }
    BuiltObjects built;
    try {
        for (const ObjectDescription& o : parsed.objects)
            content.roots.push_back(&CreateObjects(scene, o, nullptr, built));
        // Wiring waits until all roots exist, so references may point forward in the files.
        WireObjects(built, SceneLookup(scene), BuildProblems::Throwing());
    } catch (const ContentError&) {
        for (GameObject* root : content.roots) scene.Destroy(*root);
        throw;
    }
    // Waking comes last, so no component wakes before the fields and events of all the others are
    // set.
    for (GameObject* root : content.roots) scene.Awaken(*root);
    return content;
}

}  // namespace vk
