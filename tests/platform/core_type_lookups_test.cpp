// Lookups by C++ type remember what they found: the scene's list of components of a type until
// components come or go, the class-wide references by the address of the type's record. Under
// random changes each must answer as the plain search does.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <typeindex>
#include <vector>

#include "core_fixture.h"

namespace vk {
namespace {

struct Talks {
    virtual ~Talks() = default;
    virtual int Word() const = 0;
};
struct Base : Component {
    VK_COMPONENT(Base)
  public:
    static void Reflect(TypeBuilder<Base>&) {}
};
struct Derived : Base, Talks {
    VK_COMPONENT(Derived)
  public:
    int Word() const override { return 1; }
    static void Reflect(TypeBuilder<Derived>&) {}
};
struct Other : Component, Talks {
    VK_COMPONENT(Other)
  public:
    int Word() const override { return 2; }
    static void Reflect(TypeBuilder<Other>&) {}
};

struct Made {
    Component* c;
    bool gone;  // destroyed by the test: freed by the next frame
};

struct TypeLookupTest : ::testing::Test, test::CoreFixture {
    std::mt19937 rng{5};
    std::vector<GameObject*> objects;
    std::vector<Made> made;  // in the order they joined the scene

    void AddOne(GameObject& o) {
        switch (rng() % 3) {
            case 0:
                made.push_back({&o.AddComponent<Base>(), false});
                break;
            case 1:
                made.push_back({&o.AddComponent<Derived>(), false});
                break;
            default:
                made.push_back({&o.AddComponent<Other>(), false});
                break;
        }
    }

    template <class T>
    std::vector<T*> Plain(bool includeInactive) {
        std::vector<T*> out;
        for (const Made& m : made) {
            if (m.c->IsDestroyed()) continue;  // not freed before the next frame
            if (!includeInactive && !m.c->gameObject().activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(m.c)) out.push_back(t);
        }
        return out;
    }

    template <class T>
    void Compare(int round) {
        for (bool inactive : {false, true}) {
            const std::vector<T*> plain = Plain<T>(inactive);
            EXPECT_EQ(scene.FindObjectsOfType<T>(inactive), plain)
                << "round " << round << ", inactive too " << inactive;
            EXPECT_EQ(scene.FindObjectOfType<T>(inactive), plain.empty() ? nullptr : plain[0])
                << "round " << round << ", inactive too " << inactive;
        }
        // And on each object, where the answers per C++ type are remembered.
        for (GameObject* o : objects) {
            std::vector<T*> own;
            for (const auto& c : o->components()) {
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) own.push_back(t);
            }
            EXPECT_EQ(o->GetComponents<T>(), own) << "round " << round;
            EXPECT_EQ(o->GetComponent<T>(), own.empty() ? nullptr : own[0]) << "round " << round;
        }
    }
};

TEST_F(TypeLookupTest, TheRememberedListsFollowEveryChange) {
    int found = 0;
    for (int round = 0; round < 200; ++round) {
        const unsigned r = rng() % 6;
        if (r == 0 || objects.size() < 3) {
            GameObject& o = scene.CreateObject("O");
            if (!objects.empty() && rng() % 2)
                o.transform().SetParent(&objects[rng() % objects.size()]->transform());
            AddOne(o);
            scene.Awaken(o);
            objects.push_back(&o);
        } else if (r == 1) {
            AddOne(*objects[rng() % objects.size()]);
        } else if (r == 2) {
            GameObject& o = *objects[rng() % objects.size()];
            o.SetActive(!o.activeSelf());
        } else if (r == 3) {
            // One component goes.
            std::vector<std::size_t> live;
            for (std::size_t i = 0; i < made.size(); ++i)
                if (!made[i].gone && !made[i].c->IsDestroyed()) live.push_back(i);
            if (!live.empty()) {
                Made& m = made[live[rng() % live.size()]];
                scene.Destroy(*m.c);
                m.gone = true;
            }
        } else if (r == 4 && objects.size() > 3) {
            // A whole object goes, with what it carries.
            const std::size_t k = rng() % objects.size();
            GameObject* o = objects[k];
            for (Made& m : made)
                if (m.c->transform().IsChildOf(o->transform())) m.gone = true;
            std::erase_if(objects,
                          [o](GameObject* x) { return x->transform().IsChildOf(o->transform()); });
            scene.Destroy(*o);
        }
        // Looked up before the frame (destroyed ones still listed) and after it (freed).
        Compare<Base>(round);
        Compare<Talks>(round);
        if (rng() % 2) {
            Step();
            std::erase_if(made, [](const Made& m) { return m.gone; });
        }
        Compare<Derived>(round);
        Compare<Other>(round);
        Compare<Talks>(round);
        found += static_cast<int>(scene.FindObjectsOfType<Talks>(true).size());
    }
    EXPECT_GT(found, 200) << "the scene held enough to compare";
}

TEST(InstanceRegistry, RememberedSlotsAnswerAsTheTypeIndex) {
    struct A {};
    struct B {};
    InstanceRegistry registry;
    std::mt19937 rng(3);
    std::vector<std::unique_ptr<Component>> pool;
    for (int i = 0; i < 4; ++i) pool.push_back(std::make_unique<Other>());
    const InstancePolicy policies[] = {InstancePolicy::FirstStays, InstancePolicy::LastWins};
    // Asked first for a kind nothing claimed, then through every change.
    EXPECT_EQ(registry.Find(TypeSlot<A>(), typeid(A)), nullptr);
    int held = 0;
    for (int round = 0; round < 100; ++round) {
        Component* c = pool[rng() % pool.size()].get();
        const std::type_info& type = rng() % 2 ? typeid(A) : typeid(B);
        if (rng() % 3) {
            registry.Claim(type, c, policies[rng() % 2], nullptr);
        } else {
            registry.Release(c);
        }
        for (const std::type_info* t : {&typeid(A), &typeid(B)}) {
            const std::size_t slot = t == &typeid(A) ? TypeSlot<A>() : TypeSlot<B>();
            EXPECT_EQ(registry.Find(slot, *t), registry.Find(std::type_index(*t)))
                << "round " << round;
            held += registry.Find(std::type_index(*t)) != nullptr;
        }
    }
    EXPECT_GT(held, 50) << "claims were held often enough to compare";
}

// A scene's systems are its own: asking by type finds the one that scene made, in any order of
// scenes and types, and a system not made yet is not found.
struct SystemTally : SceneSystem {
    explicit SystemTally(Scene& s) : owner(&s) {}
    Scene* owner;
};
struct SystemLedger : SceneSystem {
    explicit SystemLedger(Scene& s) : owner(&s) {}
    Scene* owner;
};

TEST(SceneSystems, EachSceneFindsItsOwn) {
    std::mt19937 rng{11};
    std::vector<std::unique_ptr<test::BareScene>> scenes;
    for (int i = 0; i < 3; ++i) scenes.push_back(std::make_unique<test::BareScene>());
    // What each scene has made so far, as the plain record to compare with.
    std::vector<SystemTally*> tallies(scenes.size(), nullptr);
    std::vector<SystemLedger*> ledgers(scenes.size(), nullptr);
    int made = 0;
    for (int round = 0; round < 200; ++round) {
        const std::size_t k = rng() % scenes.size();
        Scene& scene = scenes[k]->scene;
        switch (rng() % 4) {
            case 0: {
                SystemTally& t = scene.System<SystemTally>();
                if (!tallies[k]) ++made;
                if (tallies[k]) {
                    EXPECT_EQ(&t, tallies[k]) << "round " << round;
                }
                tallies[k] = &t;
                EXPECT_EQ(t.owner, &scene);
                break;
            }
            case 1: {
                SystemLedger& l = scene.System<SystemLedger>();
                if (!ledgers[k]) ++made;
                if (ledgers[k]) {
                    EXPECT_EQ(&l, ledgers[k]) << "round " << round;
                }
                ledgers[k] = &l;
                EXPECT_EQ(l.owner, &scene);
                break;
            }
            case 2:
                EXPECT_EQ(scene.FindSystem<SystemTally>(), tallies[k]) << "round " << round;
                break;
            default:
                EXPECT_EQ(scene.FindSystem<SystemLedger>(), ledgers[k]) << "round " << round;
                break;
        }
        if (round == 100) {
            // A new scene in the place of an old one starts with none.
            scenes[k] = std::make_unique<test::BareScene>();
            tallies[k] = nullptr;
            ledgers[k] = nullptr;
            EXPECT_EQ(scenes[k]->scene.FindSystem<SystemTally>(), nullptr);
            EXPECT_EQ(scenes[k]->scene.FindSystem<SystemLedger>(), nullptr);
        }
    }
    EXPECT_GE(made, 6) << "every scene made both kinds";
}

}  // namespace
}  // namespace vk
