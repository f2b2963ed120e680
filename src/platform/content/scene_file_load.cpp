/*
 * Loads a scene as a state machine that the caller advances one Step at a time. The phases run in
 * a fixed order: read, parse, link, check templates, create, wire, awaken; each step function does
 * one unit of work and moves phase_ on when its phase runs out. index_ is the cursor shared by the
 * looping phases and goes back to 0 between them. Working data lives in parsed_ until the last
 * root is awake, while content_ gathers the result. A ContentError during creating or wiring sends
 * the recorded roots to Scene::Destroy.
 */
#include "platform/content/scene_file_load.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "platform/content/content_file.h"
#include "platform/content/json_template.h"
#include "platform/content/scene_builder.h"
#include "platform/core/scene.h"

namespace vk {

// byName points at templates owned by the shared_ptrs in templates, and built points at component
// descriptions inside objects, so objects must not be changed or moved between creating and
// wiring.
struct SceneFileLoad::Parsed {
    std::vector<ObjectDescription> objects;
    std::vector<std::shared_ptr<JsonTemplate>> templates;
    std::map<std::string, JsonTemplate*, std::less<>> byName;
    std::map<std::string, ContentLocation, std::less<>> definedAt;
    std::unique_ptr<Scene> scratch;  // where templates are built once to check them
    BuiltObjects built;
};

namespace {

// Called once per file with the same containers, so a template name must be unique across all
// files of the scene, not just within one.
void ReadFile(const SceneFile& file, std::vector<ObjectDescription>& objects,
              std::vector<std::shared_ptr<JsonTemplate>>& templates,
              std::map<std::string, JsonTemplate*, std::less<>>& byName,
              std::map<std::string, ContentLocation, std::less<>>& definedAt) {
    const ContentReader r(file.json, file.name);
    if (r.Has("objects")) {
        const ContentReader list = r["objects"];
        list.ExpectArray();
        for (std::size_t i = 0; i < list.size(); ++i)
            objects.push_back(ReadObjectDescription(list.at(i), false));
    }
    if (r.Has("templates")) {
        for (const auto& [name, body] : r["templates"].Members()) {
            if (name.empty()) body.Fail("a template needs a non-empty name");
            if (auto it = definedAt.find(name); it != definedAt.end()) {
                body.Fail("template \"" + name + "\" is already defined in " + it->second.file +
                          " at " + it->second.path);
            }
            definedAt.emplace(name, body.location());
            auto tmpl = std::make_shared<JsonTemplate>(name, ReadObjectDescription(body, true));
            // The bare pointer is taken before the move below empties tmpl; it stays valid because
            // templates then owns the same object.
            byName.emplace(name, tmpl.get());
            templates.push_back(std::move(tmpl));
        }
    }
}

// Must run after every file is parsed: a value may name a template defined later or in another
// file, and templates may name each other.
void LinkTemplates(ObjectDescription& object,
                   const std::map<std::string, JsonTemplate*, std::less<>>& byName) {
    ForEachTemplateValue(object, [&byName](ContentValue& v) {
        auto it = byName.find(v.text);
        if (it == byName.end()) {
            std::string known;
            for (const auto& [name, t] : byName) known += (known.empty() ? "" : ", ") + name;
            v.where.Fail("unknown template \"" + v.text +
                         "\" (templates: " + (known.empty() ? "none" : known) + ")");
        }
        v.linked = it->second;
    });
}

}  // namespace

SceneFileLoad::SceneFileLoad(Scene& scene, std::filesystem::path contentRoot,
                             std::filesystem::path file, std::vector<SceneFile> files)
    : scene_(scene),
      contentRoot_(std::move(contentRoot)),
      file_(std::move(file)),
      files_(std::move(files)),
      parsed_(std::make_unique<Parsed>()) {
    // Files handed in stand for the read step, already taken.
    if (!files_.empty()) {
        // The skipped read still counts as a step, because stepsKnown always adds one for it.
        phase_ = Phase::Parse;
        taken_ = 1;
    }
}

SceneFileLoad::~SceneFileLoad() = default;

// Stays true after the load has finished, since Done counts as well.
bool SceneFileLoad::builtButAsleep() const {
    return phase_ == Phase::Awaken || phase_ == Phase::Done;
}

bool SceneFileLoad::done() const {
    return phase_ == Phase::Done;
}

std::size_t SceneFileLoad::stepsKnown() const {
    // read, a step per file, link, a step per template, a root each to make, wire, a root
    // each to wake; what is not known yet counts as one.
    if (phase_ == Phase::Done) return taken_;
    // parsed_ can be used from here on, because it is dropped only on the way to Done, which has
    // already returned.
    const std::size_t files = files_.empty() ? 1 : files_.size();
    // This comparison, like the one with Create below, relies on Phase being declared in running
    // order.
    const bool parsed = phase_ > Phase::Parse;
    // A phase with nothing to do still takes its one step.
    const std::size_t templates = parsed ? std::max<std::size_t>(1, parsed_->templates.size()) : 1;
    const std::size_t roots = parsed ? std::max<std::size_t>(1, parsed_->objects.size()) : 1;
    const std::size_t slices = phase_ > Phase::Create ? wireSteps_ : 1;
    // Before parsing ends, with one file, this is 7. With 2 files, 3 templates and 5 roots it
    // becomes 1 + 2 + 1 + 3 + 5 + 1 + 5 = 18, and 300 components raise the wiring part from 1 to
    // 6, giving 23.
    return 1 + files + 1 + templates + roots + slices + roots;
}

bool SceneFileLoad::Step() {
    if (phase_ == Phase::Done) return false;
    switch (phase_) {
        case Phase::Read:
            StepRead();
            break;
        case Phase::Parse:
            StepParse();
            break;
        case Phase::Link:
            StepLink();
            break;
        case Phase::CheckTemplates:
            StepCheckTemplate();
            break;
        case Phase::Create:
            StepCreate();
            break;
        case Phase::Wire:
            StepWire();
            break;
        case Phase::Awaken:
            StepAwaken();
            break;
        case Phase::Done:
            break;
    }
    // Not reached when a step throws, so a failed step is not counted.
    ++taken_;
    // The step that completes the load already returns false.
    return phase_ != Phase::Done;
}

void SceneFileLoad::StepRead() {
    files_ = ReadSceneFiles(contentRoot_, file_);
    phase_ = Phase::Parse;
}

void SceneFileLoad::StepParse() {
    // Everything that can be checked without the scene is checked before the scene is touched.
    if (index_ < files_.size()) {
        ReadFile(files_[index_], parsed_->objects, parsed_->templates, parsed_->byName,
                 parsed_->definedAt);
        ++index_;
    }
    // Tested after the increment, so the last file also ends the phase and no empty step is
    // needed; stepsKnown counts on this in each looping phase.
    if (index_ >= files_.size()) {
        index_ = 0;
        phase_ = Phase::Link;
    }
}

void SceneFileLoad::StepLink() {
    for (ObjectDescription& o : parsed_->objects) LinkTemplates(o, parsed_->byName);
    for (auto& t : parsed_->templates) LinkTemplates(t->description(), parsed_->byName);
    phase_ = Phase::CheckTemplates;
}

void SceneFileLoad::StepCheckTemplate() {
    if (index_ < parsed_->templates.size()) {
        // Made for the first template, shared by the rest and dropped once all have passed.
        if (!parsed_->scratch) {
            parsed_->scratch =
                std::make_unique<Scene>(scene_.name() + " (template check)", scene_.services());
        }
        parsed_->templates[index_]->Check(*parsed_->scratch);
        ++index_;
    }
    if (index_ < parsed_->templates.size()) return;
    parsed_->scratch.reset();
    for (const SceneFile& f : files_) content_.files.push_back(f.name);
    for (auto& t : parsed_->templates) {
        // content_ holds bare pointers, so the scene is given the shared_ptr to keep the templates
        // alive after StepAwaken drops parsed_.
        content_.templates.emplace(t->Name(), t.get());
        scene_.KeepAlive(t);
    }
    index_ = 0;
    phase_ = Phase::Create;
}

void SceneFileLoad::Abandon() {
    for (GameObject* root : content_.roots) scene_.Destroy(*root);
    // Going to Done makes later calls to Step return false without touching the scene again.
    phase_ = Phase::Done;
}

void SceneFileLoad::StepCreate() {
    if (index_ < parsed_->objects.size()) {
        try {
            content_.roots.push_back(
                &CreateObjects(scene_, parsed_->objects[index_], nullptr, parsed_->built));
        } catch (const ContentError&) {
            Abandon();
            throw;
        }
        ++index_;
    }
    if (index_ >= parsed_->objects.size()) {
        index_ = 0;
        // Fields, then events, a slice of components a step each; at least one step each.
        const std::size_t count = parsed_->built.components.size();
        // Rounds up to whole slices, then doubles for the two passes: 0 or 128 components give 2
        // steps, 129 give 4.
        wireSteps_ = 2 * std::max<std::size_t>(1, (count + kWireSlice - 1) / kWireSlice);
        phase_ = Phase::Wire;
    }
}

void SceneFileLoad::StepWire() {
    // Every component's fields, then every component's events, a slice at a time.
    const std::size_t count = parsed_->built.components.size();
    const std::size_t end = std::min(count, index_ + kWireSlice);
    try {
        if (!wiringEvents_) {
            // All roots exist by now, so a path may lead to an object that comes later in the
            // files.
            WireFieldsOf(parsed_->built, index_, end, SceneLookup(scene_),
                         BuildProblems::Throwing());
        } else {
            WireEventsOf(parsed_->built, index_, end, SceneLookup(scene_),
                         BuildProblems::Throwing());
        }
    } catch (const ContentError&) {
        Abandon();
        throw;
    }
    index_ = end;
    // With no components this falls through at once, so each pass takes one step, matching
    // wireSteps_.
    if (index_ < count) return;
    index_ = 0;
    // The end of the first pass only switches to events; the next step starts again at component
    // 0.
    if (!wiringEvents_) {
        wiringEvents_ = true;
        return;
    }
    parsed_->built = {};
    phase_ = Phase::Awaken;
}

void SceneFileLoad::StepAwaken() {
    if (index_ < content_.roots.size()) {
        scene_.Awaken(*content_.roots[index_]);
        ++index_;
    }
    if (index_ >= content_.roots.size()) {
        // The descriptions are no longer needed, while content_ stays readable for the caller.
        parsed_.reset();
        phase_ = Phase::Done;
    }
}

}  // namespace vk
