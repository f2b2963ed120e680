/*
 * Checks how a camera turns pixels into world rays and world points into pixels, and how the
 * scene's main camera is chosen. The conversion tests compare results with the camera's transform,
 * with plain trigonometry or with the opposite conversion. Pixel (0, 0) is the top left, the field
 * of view is vertical, and the z of a screen point is depth along the view axis. One test carries
 * a pixel on into a physics raycast.
 */
#include <cmath>

#include "physics_scene.h"
#include "platform/physics/camera.h"

namespace vk::physics_test {
namespace {

struct CameraTest : ::testing::Test, PhysicsScene {
    Camera& MakeCamera(Vec3 position, Vec3 euler, const std::string& tag = "MainCamera") {
        GameObject& o = Place("Camera", position, euler);
        o.tag = tag;
        return o.AddComponent<Camera>();
    }
};

struct View {
    Vec3 position;
    Vec3 euler;
    float fov;
    float width;
    float height;
};

// Windows run from portrait to ten times as wide as high, and the poses mix pitch, yaw and roll,
// so swapping width and height or two axes shows up in some row.
const View kViews[] = {
    {{0, 0, 0}, {0, 0, 0}, 60, 1920, 1080},   {{3, 1.7f, -4}, {15, 40, 0}, 60, 1080, 1920},
    {{-2, 5, 9}, {70, 200, 0}, 45, 800, 600}, {{0, 1, 0}, {350, 90, 10}, 90, 640, 640},
    {{10, 0, 0}, {0, 0, 0}, 20, 1000, 100},
};

TEST_F(CameraTest, TheRayThroughTheScreenCentreIsTheForwardDirection) {
    for (const View& v : kViews) {
        SCOPED_TRACE(v.euler.y);
        Camera& cam = MakeCamera(v.position, v.euler);
        cam.fieldOfView = v.fov;
        const Ray ray = cam.ScreenPointToRay(v.width / 2, v.height / 2, v.width, v.height);
        EXPECT_NEAR(glm::distance(ray.direction, cam.transform().forward()), 0.0f, 1e-5f);
        EXPECT_NEAR(
            glm::distance(ray.origin, v.position + cam.transform().forward() * cam.nearClipPlane),
            0.0f, 1e-5f)
            << "starts on the near plane";
        // The camera stays in the scene but inactive, so the next view starts with a single active
        // one.
        cam.gameObject().SetActive(false);
    }
}

TEST_F(CameraTest, ScreenEdgesLieOnTheFieldOfView) {
    Camera& cam = MakeCamera(Vec3(0.0f), Vec3(0.0f));
    cam.fieldOfView = 50.0f;
    const float w = 1600;
    const float h = 900;
    const Ray top = cam.ScreenPointToRay(w / 2, 0, w, h);
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, kForward))), 25.0f, 1e-3f);
    EXPECT_GT(top.direction.y, 0.0f) << "pixel rows grow downwards, so row 0 is up";
    const Ray right = cam.ScreenPointToRay(w, h / 2, w, h);
    EXPECT_GT(right.direction.x, 0.0f);
    // The horizontal half-angle follows from the aspect.
    EXPECT_NEAR(right.direction.x / right.direction.z, std::tan(glm::radians(25.0f)) * w / h,
                1e-4f);
    // The ratio above would also hold for an unscaled direction, so the unit length needs its own
    // check away from the centre.
    EXPECT_NEAR(glm::length(right.direction), 1.0f, 1e-6f);
}

TEST_F(CameraTest, WorldToScreenPointAndBackComeToTheSamePoint) {
    // Rows 456.25 and 590 lie below the 100 pixel high window of the last view: the mapping must
    // hold outside the window too.
    const Vec2 pixels[] = {{0, 0}, {1, 1}, {123.5f, 456.25f}, {600, 10}, {5, 590}};
    const float depths[] = {0.5f, 3.0f, 40.0f, 900.0f};
    for (const View& v : kViews) {
        Camera& cam = MakeCamera(v.position, v.euler);
        cam.fieldOfView = v.fov;
        for (Vec2 px : pixels) {
            for (float depth : depths) {
                SCOPED_TRACE(testing::Message()
                             << v.fov << " " << px.x << "," << px.y << " depth " << depth);
                const Ray ray = cam.ScreenPointToRay(px.x, px.y, v.width, v.height);
                // The point at that depth along the view axis, on this pixel's ray.
                const float along = glm::dot(ray.direction, cam.transform().forward());
                const float startDepth =
                    glm::dot(ray.origin - v.position, cam.transform().forward());
                // Depth grows slower than distance on a slanted ray. At 25 degrees off the axis,
                // along is about 0.906, so one unit of depth takes about 1.10 units of ray.
                const Vec3 world = ray.GetPoint((depth - startDepth) / along);
                const Vec3 screen = cam.WorldToScreenPoint(world, v.width, v.height);
                // The tolerance is 0.002 pixels up to depth 10 and then grows with depth, reaching
                // 0.18 at 900.
                EXPECT_NEAR(screen.x, px.x, 2e-3f * std::max(1.0f, depth / 10.0f));
                EXPECT_NEAR(screen.y, px.y, 2e-3f * std::max(1.0f, depth / 10.0f));
                EXPECT_NEAR(screen.z, depth, 1e-3f * depth);
                // And a world point to the screen and back along the ray.
                const Vec3 target = v.position + cam.transform().rotation() *
                                                     Vec3(px.x / v.width - 0.3f, 0.2f, depth);
                const Vec3 s = cam.WorldToScreenPoint(target, v.width, v.height);
                const Ray back = cam.ScreenPointToRay(s.x, s.y, v.width, v.height);
                // The direction has unit length, so the dot product is the distance along the ray
                // to the point nearest the target, and what remains is the sideways miss.
                const Vec3 onRay = back.GetPoint(glm::dot(target - back.origin, back.direction));
                EXPECT_LT(glm::distance(onRay, target), 1e-4f * std::max(1.0f, depth));
            }
        }
        cam.gameObject().SetActive(false);
    }
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    Camera& cam = MakeCamera({0, 0, 5}, {0, 180, 0});  // looking down -z
    EXPECT_GT(cam.WorldToScreenPoint({0, 0, 0}, 800, 600).z, 0.0f);
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 8}, 800, 600).z, -3.0f, 1e-5f);
    // This point has depth 0, which a perspective divide would divide by.
    const Vec3 onPlane = cam.WorldToScreenPoint({1, 0, 5}, 800, 600);
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y)) << "no division by zero";
    const Ray r = cam.ScreenPointToRay(400, 300, 0, 0);  // a minimised window
    EXPECT_TRUE(IsFinite(r.origin) && IsFinite(r.direction));
}

TEST_F(CameraTest, TheScreenRayPicksWhatIsDrawnUnderThePointer) {
    Camera& cam = MakeCamera({0, 1.6f, -5}, {10, 0, 0});
    GameObject& customer = Capsule("Customer", {1, 1, 3}, 0.4f, 1.8f).gameObject();
    const Vec3 onScreen = cam.WorldToScreenPoint(customer.transform().position(), 1280, 720);
    const Ray ray = cam.ScreenPointToRay(onScreen.x, onScreen.y, 1280, 720);
    EXPECT_EQ(Name(world().Raycast(ray, 100.0f)), "Customer");
    EXPECT_EQ(Name(world().Raycast(cam.ScreenPointToRay(10, 10, 1280, 720), 100.0f)), "(none)");
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::main(scene), nullptr);
    Camera& untagged = MakeCamera(Vec3(0.0f), Vec3(0.0f), "Untagged");
    EXPECT_EQ(Camera::main(scene), nullptr);
    Camera& first = MakeCamera(Vec3(0.0f), Vec3(0.0f));
    Camera& second = MakeCamera(Vec3(0.0f), Vec3(0.0f));
    EXPECT_EQ(Camera::main(scene), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(scene), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
    // The object and its component stay the same and only the tag changes, so the lookup must
    // follow the tag's current value.
    untagged.gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(scene), &untagged);
    scene.Destroy(untagged.gameObject());
    // Destroyed objects leave at the end of the frame, so the step has to come before the check.
    Step();
    EXPECT_EQ(Camera::main(scene), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(scene), &first);
}

}  // namespace
}  // namespace vk::physics_test
