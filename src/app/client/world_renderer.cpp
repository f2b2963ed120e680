/*
 * Renders a frame of the 3D world with OpenGL in a fixed order of passes: shadow depth, opaque
 * shapes, outlines, sky, surface texts, transparent shapes and rain. ViewOf turns a camera into
 * the matrices that Draw hands to each pass, while Cull reduces the RenderList's batches to what a
 * pass can see. DrawShadows leaves its light matrix and a success flag in members, and SetLighting
 * reads both, so it has to run afterwards. Textures, framebuffer and the empty vertex array are
 * made once in the constructor and live as long as the renderer. Passes change shared GL state, so
 * each relies on the depth, culling and blending settings left by the one before.
 */
#include "app/client/world_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/logic/material_textures.h"
#include "app/logic/view_culling.h"
#include "platform/core/scene.h"
#include "platform/media/look.h"
#include "platform/media/render_settings.h"
#include "platform/physics/camera.h"

namespace vk {
namespace {

// Front faces: the game's space is left-handed and so is OpenGL's clip space, so nothing is
// mirrored on the way; a triangle whose cross product points at the viewer then lands
// clockwise on the screen.
constexpr GLenum kFrontFace = GL_CW;

// Rain falls inside a box around the camera; indoors (over the hall's floor) it does not.
constexpr int kMaxRainDrops = 2400;
// DrawRain looks this object up by name for its dry rectangle. If it is absent or has no Look,
// rain falls everywhere.
constexpr const char* kIndoorFloor = "Floor";

// Locations 2 to 5 carry the columns of an instance's model matrix, 6 its colour and 7 its
// material number. The number arrives as a float, hence the rounding by adding 0.5. SetLighting
// fills uTileMetres with kLookMaterials values, so a material list longer than 12 needs a larger
// array and a higher clamp here. With a tile of 2 metres the scale is 0.5, and a wall point at x =
// 5 gets u = 2.5, halfway through the third repeat.
const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColour;
layout(location = 7) in float iMaterial;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uTileMetres[12];
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColour;
out vec4 vShadow;
flat out float vMaterial;
flat out float vTileScale;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    mat3 r = mat3(m);
    // For rotation times scale, R S^-1 n is the normal: divide by the squared axis lengths.
    vec3 s2 = vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2]));
    vNormal = r * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    vColour = iColour;
    vMaterial = iMaterial;
    // Looked up once a vertex: an array indexed by a value that differs from pixel to pixel is
    // slow in the software renderer's fragment code.
    vTileScale = 1.0 / uTileMetres[clamp(int(iMaterial + 0.5), 0, 11)];
    vShadow = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// Colours above 1 glow (lamps): the part over 1 is added unlit.
const char* kLitFs = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColour;
in vec4 vShadow;
flat in float vMaterial;
flat in float vTileScale;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform vec3 uFogColour;
uniform float uFogFalloff;  // fog density squared times log2(e): exp(-(density d)^2) as exp2
uniform int uUnlit;
uniform sampler2DArray uMaterials;
uniform sampler2DShadow uShadowMap;
uniform int uShadowTaps;
uniform float uShadowTexel;
out vec4 frag;
float Shadow(vec3 n) {
    if (uShadowTaps == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - abs(dot(n, -uSunDir));
    p.z -= 0.0006 + 0.002 * slope;
    if (uShadowTaps == 1) return texture(uShadowMap, p);
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = (vec2(i % 2, i / 2) - 0.5) * 1.5 * uShadowTexel;
        sum += texture(uShadowMap, vec3(p.xy + o, p.z));
    }
    return sum * 0.25;
}
void main() {
    vec3 base = min(vColour.rgb, vec3(1.0));
    vec3 glow = max(vColour.rgb - vec3(1.0), vec3(0.0));
    vec3 c = base;
    float alpha = vColour.a;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        int mat = int(vMaterial + 0.5);
        vec3 an = abs(n);
        vec2 uv = an.y > an.x && an.y > an.z ? vWorld.xz : (an.x > an.z ? vWorld.zy : vWorld.xy);
        vec4 tex = vec4(0.5, 0.5, 0.5, 0.15);
        if (mat != 0) tex = texture(uMaterials, vec3(uv * vTileScale, float(mat)));
        c *= tex.rgb * 2.0;
        float gloss = tex.a;
        float up = n.y;
        vec3 amb = up >= 0.0 ? mix(uAmbEquator, uAmbSky, up) : mix(uAmbEquator, uAmbGround, -up);
        // Ambient dims toward the floor on upright faces: a cheap stand-in for occlusion in
        // corners and at the feet of walls and furniture.
        float ao = mix(1.0, mix(0.62, 1.0, smoothstep(0.0, 0.9, vWorld.y)), 1.0 - an.y);
        ao *= mix(0.85, 1.0, smoothstep(-0.2, 0.6, up));
        float lit = max(dot(n, -uSunDir), 0.0);
        if (lit > 0.0) lit *= Shadow(n);
        vec3 toCam = normalize(uCamPos - vWorld);
        float shine = mix(8.0, 64.0, gloss);
        float spec = pow(max(dot(reflect(uSunDir, n), toCam), 0.0), shine) * (0.04 + 0.5 * gloss);
        vec3 light = amb * ao + uSunColour * lit * 0.75;
        c = c * light + uSunColour * spec * lit;
        if (mat == 4) {
            // Glass reflects the sky more the flatter it is seen.
            float edge = 1.0 - max(dot(n, toCam), 0.0);
            float fres = edge * edge * edge;
            c += uAmbSky * (0.15 + 0.6 * fres);
            alpha = min(1.0, alpha + 0.35 * fres);
        }
        c = c / (1.0 + 0.18 * c);
    }
    c += glow;
    vec3 toEye = vWorld - uCamPos;
    float f = exp2(-uFogFalloff * dot(toEye, toEye));
    frag = vec4(mix(uFogColour, c, f), alpha);
}
)";

// Keeps the attribute locations of kLitVs, so the same instanced mesh draws serve both programs.
// The light matrix is also the one kLitVs uses for vShadow; if they differed, the depth comparison
// would be meaningless.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

// Depth is written without any shader output, and the shadow framebuffer has no colour attachment.
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// The view ray is affine across the screen for a perspective camera, so it is worked out at
// the three corners and interpolated rather than unprojected at every pixel.
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// The clouds are a pattern made at start-up (MakeCloudLayer), one lookup a pixel.
const char* kSkyFs = R"(#version 330 core
in vec3 vRay;
uniform vec3 uTint;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform float uSunIntensity;
uniform float uRotation;
uniform float uStars;
uniform vec3 uFogColour;
uniform float uFog;
uniform float uTime;
uniform int uClouds;
uniform float uCloudCells;
uniform sampler2D uCloudLayer;
out vec4 frag;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
void main() {
    vec3 dir = normalize(vRay);
    float h = dir.y;
    vec3 zenith = uTint * 0.75;
    vec3 horizon = mix(uTint, vec3(1.0), 0.45);
    vec3 c = h >= 0.0 ? mix(horizon, zenith, pow(h, 0.6)) : mix(horizon, uGround, min(-h * 4.0, 1.0));
    float sd = max(dot(dir, -uSunDir), 0.0);
    float glowSun = sd * sd; glowSun *= glowSun; glowSun *= glowSun; glowSun *= glowSun;
    glowSun *= glowSun; glowSun *= glowSun;
    c += uSunColour * uSunIntensity * (smoothstep(0.9995, 0.9998, sd) * 1.5 + glowSun * 0.2);
    if (uStars > 0.0) {
        if (h > 0.0) {
            float rot = radians(uRotation);
            vec3 d = vec3(cos(rot) * dir.x - sin(rot) * dir.z, dir.y, sin(rot) * dir.x + cos(rot) * dir.z);
            vec2 uv = vec2(atan(d.z, d.x), asin(d.y)) * 70.0;
            vec2 cell = floor(uv);
            float r = Hash(cell);
            vec2 off = vec2(Hash(cell + 7.0), Hash(cell + 13.0)) * 0.6 + 0.2;
            float star = r > 0.93 ? smoothstep(0.12, 0.0, length(fract(uv) - off)) : 0.0;
            c += vec3(star) * uStars * smoothstep(0.0, 0.15, h) * (0.6 + 0.4 * Hash(cell + 3.0));
        }
    }
    if (uClouds != 0 && h > 0.02) {
        // A cloud layer: the view ray meets a plane high above, drifting with time.
        vec2 uv = dir.xz / (h + 0.08) * 0.9 + vec2(uTime * 0.004, uTime * 0.0015);
        float cover = smoothstep(0.48, 0.78, texture(uCloudLayer, uv / uCloudCells).r);
        float day = clamp(uSunIntensity, 0.0, 1.0);
        vec3 cloud = mix(vec3(0.12, 0.13, 0.16), mix(vec3(0.78), vec3(1.0), day) * (0.6 + 0.4 * uSunColour), day);
        c = mix(c, cloud, cover * smoothstep(0.02, 0.25, h) * 0.85);
    }
    c = mix(c, uFogColour, uFog);
    frag = vec4(c, 1.0);
}
)";

// Needs no vertex data: vertices 2k and 2k+1 are the two ends of drop k, and hashes of k scatter
// it up to 15 units from the camera's floored x and z. Flooring keeps the drops still in the world
// while the camera moves within one unit. Height runs from 14 down to 0 at 11 units a second, so a
// drop starts over about every 1.27 seconds. uIndoor holds min x, min z, max x and max z.
const char* kRainVs = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uCentre;
uniform float uTime;
uniform vec4 uIndoor;
float Hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
    float id = float(gl_VertexID / 2);
    float end = float(gl_VertexID % 2);
    vec2 off = vec2(Hash(id * 1.7) - 0.5, Hash(id * 3.1 + 1.0) - 0.5) * 30.0;
    float span = 14.0;
    float y = span - mod(uTime * 11.0 + Hash(id * 5.3) * span, span);
    vec3 p = vec3(floor(uCentre.x) + off.x, y, floor(uCentre.z) + off.y);
    p += vec3(0.05, 0.45, 0.0) * end;
    bool indoors = p.x > uIndoor.x && p.x < uIndoor.z && p.z > uIndoor.y && p.z < uIndoor.w;
    gl_Position = indoors ? vec4(2.0, 2.0, 2.0, 1.0) : uViewProj * vec4(p, 1.0);
}
)";

// The alpha takes effect only with blending on, which Draw enables before the transparent pass and
// keeps on through the rain.
const char* kRainFs = R"(#version 330 core
uniform float uAlpha;
out vec4 frag;
void main() { frag = vec4(0.75, 0.8, 0.9, uAlpha); }
)";

// glUniform writes to the program in use, so p.Use() has to come first.
void SetVec3(const GlProgram& p, const char* name, const Vec3& v) {
    glUniform3f(p.Uniform(name), v.x, v.y, v.z);
}

// One NaN or infinite component discards the whole vector, so (1, NaN, 0) gives the fallback.
// Otherwise it would spread through the shader's arithmetic.
Vec3 Finite(const Vec3& v, const Vec3& fallback) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : fallback;
}

// The unit vector along which sunlight travels; the shaders negate it to point at the sun.
// Shadows, sky and lighting all take it from here and therefore agree. (0, -2, 0) becomes (0, -1,
// 0), and a vector too short to normalise becomes straight down.
Vec3 SunDirection(const RenderSettings& s) {
    const Vec3 d = Finite(s.sunDirection, Vec3(0.3f, -0.8f, 0.5f));
    const float len = glm::length(d);
    return len > 1e-4f ? d / len : Vec3(0.0f, -1.0f, 0.0f);
}

}  // namespace

// Builds left-handed view and projection matrices with depth from -1 to 1, replacing or limiting
// unusable lens values. The transform's scale plays no part.
ViewMatrices ViewOf(const Camera& camera, float aspect) {
    ViewMatrices m;
    const Transform& t = camera.transform();
    m.position = t.position();
    // The conjugate equals the inverse only for a unit quaternion. The view is the inverse of the
    // camera's pose: first move by -position, then undo the rotation.
    const Quat rotation = glm::normalize(t.rotation());
    m.view =
        glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1.0f), -m.position);
    // At 0 or 180 degrees the tangent in the projection would collapse or blow up.
    const float fov =
        std::isfinite(camera.fieldOfView) ? std::clamp(camera.fieldOfView, 1.0f, 179.0f) : 60.0f;
    const float nearPlane =
        std::isfinite(camera.nearClipPlane) ? std::max(camera.nearClipPlane, 0.01f) : 0.3f;
    // Keeps the planes at least 1 apart, since the projection divides by their distance: near 5
    // with far 2 gives far 6.
    const float farPlane = std::isfinite(camera.farClipPlane)
                               ? std::max(camera.farClipPlane, nearPlane + 1.0f)
                               : 1000.0f;
    m.projection =
        glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-3f), nearPlane, farPlane);
    m.viewProjection = m.projection * m.view;
    // Two entries are enough to catch a NaN pose: a NaN rotation reaches [0][0], and a NaN
    // position reaches [3][3] through the view's translation. Draw only clears the screen when
    // this is false.
    m.valid = std::isfinite(m.viewProjection[0][0]) && std::isfinite(m.viewProjection[3][3]);
    return m;
}

namespace {

// One mip level a lookup (half the texel reads of trilinear, on the widest surfaces), repeating.
void TileMipmapped(GLenum target) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Surface coordinates in metres and the drifting clouds run far past 1, so both axes have to
    // wrap.
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

// Needs a current GL context, because the programs and textures are created right here.
WorldRenderer::WorldRenderer(const std::string& fontPath, const QualitySettings& quality)
    : quality_(quality),
      texts_(fontPath),
      lit_("world", kLitVs, kLitFs),
      sky_("sky", kSkyVs, kSkyFs),
      rain_("rain", kRainVs, kRainFs),
      depth_("shadow depth", kDepthVs, kDepthFs) {
    // A core profile context draws nothing without a bound vertex array, even when the vertices
    // come from gl_VertexID alone, as for sky and rain.
    glGenVertexArrays(1, &emptyVao_);

    // The materials' patterns, made now, one layer each.
    glGenTextures(1, &materials_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, materials_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kMaterialTextureSize, kMaterialTextureSize,
                 kLookMaterials, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The layer index is the LookMaterial's number, which the lit shader uses directly as the
    // array coordinate. The shader doubles the colour it reads, so a texel of 0.5 leaves an
    // instance's colour unchanged, and it takes alpha as gloss.
    for (int m = 0; m < kLookMaterials; ++m) {
        const auto layer = MakeMaterialLayer(static_cast<LookMaterial>(m));
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, m, kMaterialTextureSize, kMaterialTextureSize,
                        1, GL_RGBA, GL_UNSIGNED_BYTE, layer.data());
    }
    // Comes after the loop because the smaller levels are computed from level 0 of all layers.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    TileMipmapped(GL_TEXTURE_2D_ARRAY);

    glGenTextures(1, &clouds_);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    const auto cloudLayer = MakeCloudLayer();
    // Rows of one-byte texels are packed tightly, whereas GL's default expects each row to start
    // on a multiple of 4 bytes. The default is put back for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudTextureSize, kCloudTextureSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, cloudLayer.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenerateMipmap(GL_TEXTURE_2D);
    TileMipmapped(GL_TEXTURE_2D);

    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // With shadows off a 1 by 1 texture is still made, so the lit program's shadow sampler has
    // something to be bound to.
    const int side = std::max(quality_.shadowMapSize, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    // The map has a single level, and GL's default minifying filter asks for mipmaps, which would
    // leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup through sampler2DShadow return a comparison instead of a depth: 1 where the
    // point is no farther from the light than the stored surface, 0 where it is behind.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (quality_.shadowMapSize > 0) {
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        // This framebuffer holds depth only, so no colour buffer may be named for drawing or
        // reading.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // A zero handle is the sign for "no shadows": DrawShadows returns at once, and the
            // world is lit without them.
            glDeleteFramebuffers(1, &shadowFbo_);
            shadowFbo_ = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The GL context has to be current here too. Deleting a zero name is harmless in GL.
WorldRenderer::~WorldRenderer() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowMap_);
    glDeleteTextures(1, &clouds_);
    glDeleteTextures(1, &materials_);
    glDeleteVertexArrays(1, &emptyVao_);
}

// Clears the output before filling it, which lets visible_ serve the opaque, outline and
// transparent passes in turn; each has to be drawn before the next Cull. culled_ adds up over the
// shadow pass and these three, so one object can count more than once.
void WorldRenderer::Cull(const glm::mat4& viewProjection, const Batches& in, Batches& out) {
    const Frustum frustum(viewProjection);
    for (std::size_t k = 0; k < kMeshKinds; ++k) {
        out[k].clear();
        culled_ += CullInto(frustum, in[k], out[k]);
    }
}

// Renders the opaque casters' depth as seen along the sunlight and returns the number of draw
// calls. It also sets lightViewProj_ and shadowsDrawn_ for SetLighting.
int WorldRenderer::DrawShadows(const RenderList& list, const ViewMatrices& view,
                               const Vec3& sunDirection) {
    shadowsDrawn_ = false;
    // Sunlight within about 3 degrees of level, or coming from below, casts no shadows. The flag
    // is already false by then, so the old map is not sampled.
    if (!shadowFbo_ || sunDirection.y > -0.05f) return 0;
    // A square of the ground round where the camera looks, snapped to whole texels so the
    // shadows' edges do not crawl as the camera moves.
    constexpr float kRadius = 24.0f;
    constexpr float kDepth = 120.0f;
    const glm::mat4 inv = glm::inverse(view.view);
    // The inverse view is the camera's pose, and its third column is the forward axis.
    const Vec3 forward = glm::normalize(Vec3(inv[2]));
    // A level camera puts the centre 14.4 units ahead, spending more of the map on what is in
    // front. Looking straight down brings it back to the camera's own x and z.
    const Vec3 focus = view.position + Vec3(forward.x, 0.0f, forward.z) * (kRadius * 0.6f);
    // lookAt needs an up vector that is not parallel to the view direction, which a nearly
    // vertical sun would break.
    const Vec3 up = std::abs(sunDirection.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Looking from the origin makes this a pure rotation, so the texel grid below stays put while
    // the camera moves.
    const glm::mat4 lightView = glm::lookAtLH(Vec3(0.0f), sunDirection, up);
    glm::vec4 centre = lightView * glm::vec4(focus, 1.0f);
    // The square is 48 units wide, so a 1024 map gives 0.046875 units a texel. A centre at 10.03
    // is 213.97 texels, floored to 213, and becomes 9.984.
    const float texel = 2.0f * kRadius / static_cast<float>(quality_.shadowMapSize);
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    const glm::mat4 ortho =
        glm::orthoLH_NO(centre.x - kRadius, centre.x + kRadius, centre.y - kRadius,
                        centre.y + kRadius, centre.z - kDepth * 0.5f, centre.z + kDepth * 0.5f);
    lightViewProj_ = ortho * lightView;
    Cull(lightViewProj_, list.opaque, casters_);
    // Works on the culled copies, so the flat pieces stay in list.opaque and are still drawn in
    // the main pass.
    for (auto& batch : casters_)
        std::erase_if(batch, [](const DrawInstance& d) { return FlatOnTheGround(d.model); });

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, quality_.shadowMapSize, quality_.shadowMapSize);
    // A depth clear is subject to the depth mask, so it depends on earlier passes having turned
    // depth writes back on.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides cast, so a single-sided plane throws a shadow whichever way it faces the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more on steep faces, so that lit surfaces do
    // not shadow themselves in stripes. The lit shader subtracts a small bias of its own as well.
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    glUniformMatrix4fv(depth_.Uniform("uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj_));
    int calls = 0;
    for (std::size_t k = 0; k < kMeshKinds; ++k) {
        // People's small round parts (hands, shoes, eyes) cast no shadow worth its cost.
        if (static_cast<MeshKind>(k) == MeshKind::Bead) continue;
        calls += meshes_.Draw(static_cast<MeshKind>(k), casters_[k]);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowsDrawn_ = true;
    return calls;
}

// Fills the screen with one triangle at (-1,-1), (3,-1) and (-1,3), which covers the whole clip
// square without a vertex buffer.
void WorldRenderer::DrawSky(const RenderSettings& s, const ViewMatrices& view, double time) {
    sky_.Use();
    // The remainder is taken in double precision before the cast: below 10000 a float still
    // resolves about a millisecond, while a much larger time would make the drift jerky.
    glUniform1f(sky_.Uniform("uTime"), static_cast<float>(std::fmod(time, 10000.0)));
    glUniform1i(sky_.Uniform("uClouds"), quality_.clouds ? 1 : 0);
    glUniform1f(sky_.Uniform("uCloudCells"), static_cast<float>(kCloudTextureCells));
    glUniform1i(sky_.Uniform("uCloudLayer"), 3);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glActiveTexture(GL_TEXTURE0);
    const glm::mat4 inv = glm::inverse(view.viewProjection);
    glUniformMatrix4fv(sky_.Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    SetVec3(sky_, "uTint", Finite(s.skyTint, Vec3(0.5f, 0.7f, 1.0f)));
    SetVec3(sky_, "uGround", Finite(s.ambientGround, Vec3(0.25f)));
    SetVec3(sky_, "uSunDir", SunDirection(s));
    SetVec3(sky_, "uSunColour", Finite(s.sunColor, Vec3(1.0f)));
    glUniform1f(sky_.Uniform("uSunIntensity"),
                std::isfinite(s.sunIntensity) ? std::max(s.sunIntensity, 0.0f) : 1.0f);
    glUniform1f(sky_.Uniform("uRotation"), std::isfinite(s.skyRotation) ? s.skyRotation : 0.0f);
    glUniform1f(sky_.Uniform("uStars"),
                std::isfinite(s.starsAlpha) ? std::clamp(s.starsAlpha, 0.0f, 1.0f) : 0.0f);
    SetVec3(sky_, "uFogColour", Finite(s.fogColor, Vec3(0.6f)));
    // A density of 0.01 mixes in 40 percent fog colour. The limit of 0.85 leaves some sky visible
    // in the thickest fog.
    const float fog =
        s.fog && std::isfinite(s.fogDensity) ? std::clamp(s.fogDensity * 40.0f, 0.0f, 0.85f) : 0.0f;
    glUniform1f(sky_.Uniform("uFog"), fog);
    // Drawn behind everything after the solid world, so only the sky that shows is shaded.
    glEnable(GL_DEPTH_TEST);
    // The triangle lies just in front of the far plane, so it passes where the depth is still at
    // its cleared value and fails behind nearer shapes.
    glDepthFunc(GL_LEQUAL);
    // The sky leaves no depth behind, so it cannot block the texts and transparent shapes drawn
    // after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

// Fills the lit program's shared uniforms and binds its textures. p has to be in use, and this
// frame's DrawShadows has to be finished.
void WorldRenderer::SetLighting(const GlProgram& p, const RenderSettings& s,
                                const ViewMatrices& view) {
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    SetVec3(p, "uSunDir", SunDirection(s));
    const float intensity = std::isfinite(s.sunIntensity) ? std::max(s.sunIntensity, 0.0f) : 1.0f;
    SetVec3(p, "uSunColour", Finite(s.sunColor, Vec3(1.0f)) * intensity);
    SetVec3(p, "uAmbSky", Finite(s.ambientSky, Vec3(0.5f)));
    SetVec3(p, "uAmbEquator", Finite(s.ambientEquator, Vec3(0.45f)));
    SetVec3(p, "uAmbGround", Finite(s.ambientGround, Vec3(0.25f)));
    SetVec3(p, "uCamPos", view.position);
    SetVec3(p, "uFogColour", Finite(s.fogColor, Vec3(0.6f)));
    const float density =
        s.fog && std::isfinite(s.fogDensity) ? std::max(s.fogDensity, 0.0f) : 0.0f;
    // The factor is log2(e). A density of 0.02 gives about 0.000577; at 50 metres the exponent is
    // -1.4427, and 2 to that power is 0.368, the same as exp(-1).
    glUniform1f(p.Uniform("uFogFalloff"), density * density * 1.4426950409f);
    float tiles[kLookMaterials];
    for (int m = 0; m < kLookMaterials; ++m)
        tiles[m] = MaterialTileMetres(static_cast<LookMaterial>(m));
    glUniform1fv(p.Uniform("uTileMetres"), kLookMaterials, tiles);
    // Samplers start on unit 0, and two of different types on one unit make a draw fail, so the
    // array and the shadow map get units of their own. The sky's clouds use unit 3. Unit 0 is made
    // active again at the end for code that binds without choosing a unit.
    glUniform1i(p.Uniform("uMaterials"), 1);
    glUniform1i(p.Uniform("uShadowMap"), 2);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, materials_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);
    glUniformMatrix4fv(p.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    // Zero makes the shader return full light before it touches the map, 1 means a single lookup,
    // and any other count takes the four-lookup path.
    glUniform1i(p.Uniform("uShadowTaps"), shadowsDrawn_ ? std::max(quality_.shadowTaps, 1) : 0);
    glUniform1f(p.Uniform("uShadowTexel"),
                1.0f / static_cast<float>(std::max(quality_.shadowMapSize, 1)));
}

// Draws the drops as blended lines and returns 1, or returns 0 when it is dry. Blending and the
// depth test are expected to be on already.
int WorldRenderer::DrawRain(Scene& scene, const RenderSettings& s, const ViewMatrices& view,
                            double time) {
    const float intensity =
        std::isfinite(s.rainIntensity) ? std::clamp(s.rainIntensity, 0.0f, 1.0f) : 0.0f;
    if (!s.raining || intensity <= 0.0f) return 0;
    // The minimum lies above the maximum, so no point can be inside: without a floor nothing
    // counts as indoors.
    glm::vec4 indoor(1e9f, 1e9f, -1e9f, -1e9f);
    if (GameObject* floor = scene.Find(kIndoorFloor)) {
        if (const Look* look = floor->GetComponent<Look>()) {
            const Vec3 c = floor->transform().TransformPoint(look->offset);
            // A negative scale would swap minimum and maximum, hence the absolute values below. A
            // floor centred on x 5, z 10 and measuring 20 by 30 gives (-5, -5, 15, 25).
            const Vec3 half = look->size * floor->transform().lossyScale() * 0.5f;
            indoor = glm::vec4(c.x - std::abs(half.x), c.z - std::abs(half.z),
                               c.x + std::abs(half.x), c.z + std::abs(half.z));
        }
    }
    rain_.Use();
    glUniformMatrix4fv(rain_.Uniform("uViewProj"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection));
    SetVec3(rain_, "uCentre", view.position);
    glUniform1f(rain_.Uniform("uTime"), static_cast<float>(std::fmod(time, 1000.0)));
    glUniform4f(rain_.Uniform("uIndoor"), indoor.x, indoor.y, indoor.z, indoor.w);
    glUniform1f(rain_.Uniform("uAlpha"), 0.25f + 0.25f * intensity);
    glBindVertexArray(emptyVao_);
    glDepthMask(GL_FALSE);
    // The drop count is cut to a whole number before doubling, so each line keeps both ends:
    // intensity 0.5 gives 1200 drops and 2400 vertices.
    glDrawArrays(GL_LINES, 0, 2 * static_cast<GLsizei>(kMaxRainDrops * intensity));
    glDepthMask(GL_TRUE);
    return 1;
}

// Runs the passes in order and returns the total of draw calls. culled_ starts again from zero
// each time.
int WorldRenderer::Draw(Scene& scene, const RenderList& list, const ViewMatrices& view, int width,
                        int height, double time) {
    const RenderSettings& s = scene.System<RenderSettings>();
    culled_ = 0;
    int calls = 0;
    if (view.valid) calls += DrawShadows(list, view, SunDirection(s));
    // DrawShadows may have set the viewport to the map's size, so it is set again for the screen.
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With an unusable view the frame stays black.
    if (!view.valid) return calls;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glFrontFace(kFrontFace);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    Cull(view.viewProjection, list.opaque, visible_);
    // Near things first, so the depth test spares the shading of what they hide (the software
    // renderer tests depth before shading).
    for (auto& batch : visible_) {
        // Compares squared distances to the instances' origins, which gives the same order as true
        // distances without square roots. Only instances of one mesh kind are ordered among
        // themselves.
        std::sort(batch.begin(), batch.end(), [&](const DrawInstance& a, const DrawInstance& b) {
            const Vec3 da = Vec3(a.model[3]) - view.position, db = Vec3(b.model[3]) - view.position;
            return glm::dot(da, da) < glm::dot(db, db);
        });
    }
    lit_.Use();
    SetLighting(lit_, s, view);
    glUniform1i(lit_.Uniform("uUnlit"), 0);
    for (std::size_t k = 0; k < kMeshKinds; ++k) {
        // Planes are seen from both sides.
        if (static_cast<MeshKind>(k) == MeshKind::Plane) glDisable(GL_CULL_FACE);
        calls += meshes_.Draw(static_cast<MeshKind>(k), visible_[k]);
        // Restores culling for the kinds that follow the planes.
        glEnable(GL_CULL_FACE);
    }

    // Outlines: the grown shells' back faces, unlit, show around the shapes' edges.
    glUniform1i(lit_.Uniform("uUnlit"), 1);
    glCullFace(GL_FRONT);
    // Refills visible_, whose opaque batches have been drawn by now.
    Cull(view.viewProjection, list.outlines, visible_);
    for (std::size_t k = 0; k < kMeshKinds; ++k)
        calls += meshes_.Draw(static_cast<MeshKind>(k), visible_[k]);
    glCullFace(GL_BACK);
    glUniform1i(lit_.Uniform("uUnlit"), 0);

    DrawSky(s, view, time);
    ++calls;

    // The texts get the plain fog density, not the squared value made for the lit shader. They
    // come before the transparent pass, so glass in front of a sign blends over it.
    calls +=
        texts_.Draw(list.texts, view.viewProjection, view.position, Finite(s.fogColor, Vec3(0.6f)),
                    s.fog && std::isfinite(s.fogDensity) ? std::max(s.fogDensity, 0.0f) : 0.0f);

    // The sky has switched programs since. Uniform values stay with their program, so the lighting
    // need not be set again.
    lit_.Use();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent shapes are still tested against the solid world, but write no depth and so
    // cannot cut one another out.
    glDepthMask(GL_FALSE);
    Cull(view.viewProjection, list.transparent, visible_);
    for (std::size_t k = 0; k < kMeshKinds; ++k)
        calls += meshes_.Draw(static_cast<MeshKind>(k), visible_[k]);
    // Depth writes have to be on again before the next frame, or its depth clears would do
    // nothing.
    glDepthMask(GL_TRUE);
    calls += DrawRain(scene, s, view, time);
    // Returns with blending, culling and depth testing off, so whatever draws next has to enable
    // what it needs.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    return calls;
}

}  // namespace vk
