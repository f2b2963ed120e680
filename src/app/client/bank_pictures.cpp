/*
 * Renders fixed views of a bank into textures and finds them again by sprite name.
 * CaptureBankPictures plays a throwaway game for a moment and passes its scene to Capture, which
 * draws it once per view through an offscreen framebuffer. The textures belong to the BankPictures
 * object, so a current OpenGL context is needed to capture and also when the object releases them.
 */
#include "app/client/bank_pictures.h"

#include <exception>

#include "app/client/world_renderer.h"
#include "app/logic/render_list.h"
#include "platform/base/analytics.h"
#include "platform/core/scene.h"
#include "platform/core/space.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/video/scripted_video_service.h"
#include "sim/lib/sim_host.h"

namespace vk {

namespace {

struct PictureView {
    Vec3 position;
    float pitch, yaw;
};

// Over the street to the doors, along the counters, from the vault corner, and the hall
// from above the entrance.
constexpr std::array<PictureView, BankPictures::kCount> kViews{{
    {{0.0f, 9.0f, -13.5f}, 35.0f, 0.0f},
    {{-15.0f, 3.2f, -6.0f}, 12.0f, 55.0f},
    {{15.0f, 3.5f, 11.0f}, 18.0f, 215.0f},
    {{6.0f, 2.2f, -24.0f}, 4.0f, -12.0f},
}};

// The view matrix undoes the camera's placement: move by minus the position, then turn by the
// conjugate, which is the inverse only for a unit quaternion, hence the normalize. A point at the
// camera's own position lands on the origin. The projection is left-handed with OpenGL's -1 to 1
// depth, 60 degrees high, at 1280 / 720, about 1.78.
ViewMatrices ViewFrom(const PictureView& v) {
    ViewMatrices m;
    m.position = v.position;
    const Quat rotation = glm::normalize(EulerToQuat(v.pitch, v.yaw, 0.0f));
    m.view =
        glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1.0f), -m.position);
    m.projection = glm::perspectiveLH_NO(
        glm::radians(60.0f),
        static_cast<float>(BankPictures::kWidth) / static_cast<float>(BankPictures::kHeight), 0.3f,
        500.0f);
    m.viewProjection = m.projection * m.view;
    m.valid = true;
    return m;
}

}  // namespace

BankPictures::~BankPictures() {
    Release();
}

// Zeroing each name makes a second call harmless, which matters as Capture, its failure path and
// the destructor all come through here.
void BankPictures::Release() {
    for (GLuint& t : textures_) {
        if (t) glDeleteTextures(1, &t);
        t = 0;
    }
    ready_ = false;
}

bool BankPictures::Capture(Scene& bank, WorldRenderer& world, double time) {
    Release();
    GLint oldFramebuffer = 0;
    // The caller's framebuffer is remembered here and bound again below, so drawing offscreen does
    // not redirect what it draws next.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFramebuffer);
    GLuint fbo = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);

    RenderListBuilder builder;
    RenderList list;
    // Built once, since the scene does not step between the views: they all show the same moment.
    builder.Build(bank, 0.0f, list);
    bool ok = true;
    // One framebuffer and depth buffer serve every view; only the colour texture is exchanged. The
    // first incomplete framebuffer ends the loop, and Release then drops the textures made so far.
    for (int i = 0; i < kCount && ok; ++i) {
        GLuint& tex = textures_[static_cast<std::size_t>(i)];
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kWidth, kHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     nullptr);
        // The texture has a single level, and OpenGL's default minifying filter expects mipmaps,
        // without which it would not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (ok)
            world.Draw(bank, list, ViewFrom(kViews[static_cast<std::size_t>(i)]), kWidth, kHeight,
                       time);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFramebuffer));
    // The textures outlive the framebuffer they were attached to; just the drawing aids go.
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    if (!ok) {
        Release();
        return false;
    }
    ready_ = true;
    return true;
}

// "loading_2" has the prefix and one more character, '2' - '0' = 2, so it gives the third texture.
// "loading_7" is out of range and "loading_12" too long, so both give 0.
GLuint BankPictures::Texture(const std::string& sprite) const {
    static constexpr std::string_view kPrefix = "loading_";
    if (!ready_ || sprite.size() != kPrefix.size() + 1 || !sprite.starts_with(kPrefix)) return 0;
    const int i = sprite.back() - '0';
    return i >= 0 && i < kCount ? textures_[static_cast<std::size_t>(i)] : 0;
}

// The store, analytics and host are locals, so the scratch game ends with this call and only the
// textures remain. A failed start, a failed capture and a standard exception all come back as
// false with `error` set.
bool CaptureBankPictures(BankPictures& pictures, WorldRenderer& world,
                         const std::filesystem::path& contentRoot, std::string& error) {
    try {
        MemoryStore store;
        // A bank past its first minutes, with its desks bought, looks like one worth running.
        for (const char* key : {"Unlock_W", "Unlock_L", "Unlock_LR", "Unlock_B", "Unlock_I",
                                "Ticket", "BankOpen", "FirstTime", "StartAmount"})
            store.StoreInt(key, 1);
        store.StoreInt("num", 21);
        MemoryAnalytics analytics;
        ScriptedVideoService video;
        SimHost::Options options;
        options.recordLog = false;
        SimHost host(store, analytics, video, GameScenes(contentRoot), options);
        if (!host.Start("MainScene", error)) return false;
        host.Frames(30);  // past the fade and the doors opening
        if (!pictures.Capture(*host.scene(), world, 12.0)) {
            error = "no framebuffer for the loading pictures";
            return false;
        }
        host.Quit();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace vk
