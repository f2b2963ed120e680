/*
 * Turns the scene's UIRects into pixel rectangles and maps, and finds the widget under a point.
 * WalkScene orders the roots and Walk goes down depth first, handing each parent's rectangle and
 * map to its children and visiting the parent before them. The ForEach functions and HitTestUI run
 * on this walk, while ResolveRect climbs from one object to its root instead. Walks on a thread
 * use one pending list as a stack, so each level must cut it back to the size it found.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"

namespace vk {

namespace {

// A point of a rectangle as shares of its width and height: 0, 0 is the top-left corner and 1, 1
// the bottom-right.
struct Fraction {
    float x;
    float y;
};

Fraction AnchorFraction(UIAnchor anchor) {
    switch (anchor) {
        case UIAnchor::TopLeft:
            return {0.0f, 0.0f};
        case UIAnchor::Top:
            return {0.5f, 0.0f};
        case UIAnchor::TopRight:
            return {1.0f, 0.0f};
        case UIAnchor::Left:
            return {0.0f, 0.5f};
        case UIAnchor::Center:
            return {0.5f, 0.5f};
        case UIAnchor::Right:
            return {1.0f, 0.5f};
        case UIAnchor::BottomLeft:
            return {0.0f, 1.0f};
        case UIAnchor::Bottom:
            return {0.5f, 1.0f};
        case UIAnchor::BottomRight:
            return {1.0f, 1.0f};
        case UIAnchor::Stretch:
            break;
    }
    return {0.5f, 0.5f};  // Stretch, and values content wrote by number out of range
}

ScreenRect Screen(float w, float h) {
    return {0.0f, 0.0f, std::max(w, 0.0f), std::max(h, 0.0f)};
}

// The walk looks at every object of the scene each frame, 3D ones included, so it finds the
// widget's rectangle by its type (UIRect is final) rather than by a cast per component.
const UIRect* RectOf(const GameObject& object) {
    const TypeInfo& rectType = TypeOf<UIRect>();
    for (const auto& c : object.components()) {
        if (&c->Type() == &rectType && !c->IsDestroyed())
            return static_cast<const UIRect*>(c.get());
    }
    return nullptr;
}

// The rectangle is looked up once, while ordering, and reused by Walk. It is null for an object
// without one, which still has its children walked.
struct Child {
    GameObject* object;
    const UIRect* rect;
};

// Appends `objects` in drawing order: by sortOrder, equal ones in the order given. Most lists
// are in order already and are left as they are.
template <class Objects, class ObjectOf>
void AppendInOrder(const Objects& objects, ObjectOf objectOf, std::vector<Child>& out) {
    // Other levels' entries may lie below this index; they must not be compared or moved.
    const std::size_t from = out.size();
    bool inOrder = true;
    int last = 0;
    for (const auto& item : objects) {
        GameObject* o = objectOf(item);
        if (!o || o->IsDestroyed()) continue;
        const UIRect* r = RectOf(*o);
        const int order = r ? r->sortOrder : 0;
        // The first entry has no sibling before it, so a negative order there does not force a
        // sort. Orders 0, 2, 1 clear the flag at the 1.
        if (out.size() > from && order < last) inOrder = false;
        last = order;
        out.push_back({o, r});
    }
    if (!inOrder) {
        std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
                         [](const Child& a, const Child& b) {
                             return (a.rect ? a.rect->sortOrder : 0) <
                                    (b.rect ? b.rect->sortOrder : 0);
                         });
    }
}

// The objects waiting to be walked, shared by every walk on this thread (a visit may start one
// of its own): each level appends its children and takes them off again.
std::vector<Child>& Pending() {
    thread_local std::vector<Child> pending;
    return pending;
}

// Layout and turning are kept apart: children are placed in the parent's unrotated rectangle, and
// the map then carries the turn and scale of all the widgets above them.
template <class Visit>
void Walk(const Child& child, const ScreenRect& parent, const WidgetAffine& parentMap, float scale,
          const Visit& visit) {
    GameObject& object = *child.object;
    // The object's own flag is enough, as an inactive parent has already ended the walk above it.
    if (!object.activeSelf()) return;
    ScreenRect rect = parent;
    WidgetAffine map = parentMap;
    // An object without a UIRect adds nothing, so the roll and scale of its transform do not reach
    // the widgets below it.
    if (const UIRect* r = child.rect) {
        rect = PlaceRect(*r, parent, scale);
        const Transform& t = object.transform();
        const float roll = t.localEulerAngles().z;
        const Vec3 s = t.localScale();
        if (roll != 0.0f || s.x != 1.0f || s.y != 1.0f) {
            float px = 0.0f;
            float py = 0.0f;
            PivotOf(*r, rect, px, py);
            // The widget's own turn comes first and the parents' after it, because the pivot is
            // given in the unrotated layout.
            map = parentMap.Then(WidgetAffine::About(px, py, roll, s.x, s.y));
        }
        visit(object, rect, map);
    }
    std::vector<Child>& pending = Pending();
    const std::size_t from = pending.size();
    AppendInOrder(
        object.transform().children(), [](Transform* t) { return &t->gameObject(); }, pending);
    const std::size_t to = pending.size();
    // By index: the walks below append to the same list and may move it.
    for (std::size_t i = from; i < to; ++i) {
        const Child next = pending[i];
        Walk(next, rect, map, scale, visit);
    }
    // Takes off this level's entries only; the caller is still going through the ones before them.
    pending.resize(from);
}

// Roots are ordered like siblings and hang on the whole screen. The scale is worked out once and
// holds for every widget; a screen with no area is still walked, at scale 0.
template <class Visit>
void WalkScene(Scene& scene, float screenW, float screenH, const Visit& visit) {
    std::vector<Child>& pending = Pending();
    const std::size_t from = pending.size();
    AppendInOrder(
        scene.Roots(), [](GameObject* o) { return o; }, pending);
    const std::size_t to = pending.size();
    const float scale = CanvasScale(screenW, screenH);
    const ScreenRect screen = Screen(screenW, screenH);
    for (std::size_t i = from; i < to; ++i) {
        const Child next = pending[i];
        Walk(next, screen, WidgetAffine{}, scale, visit);
    }
    pending.resize(from);
}

}  // namespace

// The comparison is exact: a roll of 360 degrees leaves a tiny sine behind and does not count as
// identity.
bool WidgetAffine::IsIdentity() const {
    return a == 1.0f && b == 0.0f && c == 0.0f && d == 1.0f && tx == 0.0f && ty == 0.0f;
}

// Both results are computed before either is stored, as the second still needs the old x.
void WidgetAffine::Apply(float& x, float& y) const {
    const float nx = a * x + c * y + tx;
    const float ny = b * x + d * y + ty;
    x = nx;
    y = ny;
}

// Order matters: a scale of 2 after a shift of 10 gives tx = 20, while the shift after the scale
// gives tx = 10.
WidgetAffine WidgetAffine::Then(const WidgetAffine& in) const {
    WidgetAffine m;
    m.a = a * in.a + c * in.b;
    m.b = b * in.a + d * in.b;
    m.c = a * in.c + c * in.d;
    m.d = b * in.c + d * in.d;
    m.tx = a * in.tx + c * in.ty + tx;
    m.ty = b * in.tx + d * in.ty + ty;
    return m;
}

// Scales, then turns, then shifts so that the pivot stays put. With pivot (100, 50), no roll and
// scale 2, tx = -100 and ty = -50: (100, 50) maps to itself and (110, 50) to (120, 50).
WidgetAffine WidgetAffine::About(float px, float py, float rollDegrees, float sx, float sy) {
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    // Degrees to radians. A roll that is not finite counts as 0 and such a scale as 1, so a bad
    // value does not spread to the children's maps.
    const float angle = finite(rollDegrees, 0.0f) * 0.017453292519943295f;
    sx = finite(sx, 1.0f);
    sy = finite(sy, 1.0f);
    // Counter-clockwise on a y-down screen: x' = cos x + sin y, y' = -sin x + cos y.
    const float co = std::cos(angle);
    const float si = std::sin(angle);
    WidgetAffine m;
    // A roll of 90 at scale 1 gives a = 0 and b = -1, so a point to the right of the pivot ends up
    // above it.
    m.a = co * sx;
    m.b = -si * sx;
    m.c = si * sy;
    m.d = co * sy;
    m.tx = px - (m.a * px + m.c * py);
    m.ty = py - (m.b * px + m.d * py);
    return m;
}

// Needs the rectangle after placing, which already includes the widget's offset. A TopRight widget
// at x = 1800 with width 100 has its pivot at x = 1900.
void PivotOf(const UIRect& r, const ScreenRect& rect, float& x, float& y) {
    const Fraction f =
        r.anchor == UIAnchor::Stretch ? Fraction{0.5f, 0.5f} : AnchorFraction(r.anchor);
    x = rect.x + rect.width * f.x;
    y = rect.y + rect.height * f.y;
}

// The rectangle passed to the visitor is unrotated; its corners must go through the map to show
// where they appear.
void ForEachWidgetPlaced(
    Scene& scene, float screenW, float screenH,
    const std::function<void(GameObject&, const ScreenRect&, const WidgetAffine&)>& visit) {
    WalkScene(scene, screenW, screenH, visit);
}

float CanvasScale(float screenW, float screenH) {
    // Written as a negation so that NaN is caught as well. A 2560x1080 screen gives min(1.33, 1) =
    // 1.
    if (!(screenW > 0.0f) || !(screenH > 0.0f)) return 0.0f;
    return std::min(screenW / kCanvasWidth, screenH / kCanvasHeight);
}

ScreenRect PlaceRect(const UIRect& r, const ScreenRect& parent, float scale) {
    // The parent is in pixels already, so only the widget's own numbers are scaled. At scale 0.5
    // in a 960x540 parent at the origin, a size of -40, -40 gives 940x520 at (10, 10). An inset
    // larger than the parent gives size 0.
    if (r.anchor == UIAnchor::Stretch) {
        const float w = std::max(parent.width + r.width * scale, 0.0f);
        const float h = std::max(parent.height + r.height * scale, 0.0f);
        const float cx = parent.x + parent.width * 0.5f + r.x * scale;
        const float cy = parent.y + parent.height * 0.5f + r.y * scale;
        return {cx - w * 0.5f, cy - h * 0.5f, w, h};
    }
    // One fraction picks both the anchor point and the pivot. A BottomRight widget of 200x100
    // moved by (-20, -20) on a 1920x1080 parent at scale 1 has its pivot at (1900, 1060) and its
    // corner at (1700, 960).
    const Fraction f = AnchorFraction(r.anchor);
    const float w = std::max(r.width * scale, 0.0f);
    const float h = std::max(r.height * scale, 0.0f);
    const float px = parent.x + parent.width * f.x + r.x * scale;
    const float py = parent.y + parent.height * f.y + r.y * scale;
    return {px - w * f.x, py - h * f.y, w, h};
}

// Reads neither active flags nor roll and scale, so it also answers for an inactive widget and
// gives its unrotated place.
ScreenRect ResolveRect(const GameObject& object, float screenW, float screenH) {
    std::vector<const UIRect*> chain;  // from the object up
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (const UIRect* r = t->gameObject().GetComponent<UIRect>()) chain.push_back(r);
    }
    const float scale = CanvasScale(screenW, screenH);
    ScreenRect rect = Screen(screenW, screenH);
    // Goes from the root down, as each rectangle needs its parent's first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = PlaceRect(**it, rect, scale);
    return rect;
}

void ForEachWidget(Scene& scene, float screenW, float screenH,
                   const std::function<void(GameObject&, const ScreenRect&)>& visit) {
    WalkScene(scene, screenW, screenH,
              [&](GameObject& o, const ScreenRect& r, const WidgetAffine&) { visit(o, r); });
}

// One catching component is enough: a disabled Button still catches touches through an enabled
// Image with raycastTarget.
bool IsRaycastTarget(const GameObject& object) {
    for (const Button* b : object.GetComponents<Button>()) {
        if (b->enabled()) return true;
    }
    for (const Image* i : object.GetComponents<Image>()) {
        if (i->enabled() && i->raycastTarget) return true;
    }
    for (const Panel* p : object.GetComponents<Panel>()) {
        if (p->enabled() && p->modal) return true;
    }
    return false;
}

// A widget that holds the point but catches nothing leaves the earlier hit in place, so a button
// is still found under its own caption.
GameObject* HitTestUI(Scene& scene, float px, float py, float screenW, float screenH) {
    GameObject* top = nullptr;
    // Later in drawing order lies on top, so the last hit wins.
    ForEachWidget(scene, screenW, screenH, [&](GameObject& o, const ScreenRect& rect) {
        if (rect.Contains(px, py) && IsRaycastTarget(o)) top = &o;
    });
    return top;
}

}  // namespace vk
