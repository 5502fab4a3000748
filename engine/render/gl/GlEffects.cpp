#include "engine/render/gl/GlEffects.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::gl {

namespace {

// One triangle over the viewport, with the texture coordinates of the target's corners.
const char* const kQuadVertexShader = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kCopyFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() { fragColor = texture(uSource, vUv); }
)";

// A renderer's shape in one flat colour: the mask of a highlight.
const char* const kMaskVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

const char* const kMaskFragmentShader = R"(#version 330 core
uniform vec4 uMaskColor;
out vec4 fragColor;
void main() { fragColor = uMaskColor; }
)";

// One direction of a nine-tap Gaussian blur; uStep is the distance between taps.
const char* const kBlurFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec4 c = texture(uSource, vUv) * w[0];
  for (int i = 1; i < 5; ++i) {
    c += (texture(uSource, vUv + uStep * float(i)) + texture(uSource, vUv - uStep * float(i))) * w[i];
  }
  fragColor = c;
}
)";

// The blurred mask outside the shapes (and the occluders) drawn into the occlusion map.
const char* const kOutlineFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uOcclude;
out vec4 fragColor;
void main() {
  vec4 blurred = texture(uSource, vUv);
  vec4 shapes = texture(uOcclude, vUv);
  float outside = 1.0 - clamp(max(shapes.r, shapes.g), 0.0, 1.0);
  vec2 rg = blurred.rg * outside;
  fragColor = vec4(rg, 0.0, max(rg.r, rg.g));
}
)";

// The highlight's colour over the picture where its channel of the map has ink: a soft
// glow (the map's value, doubled) or a solid tint.
const char* const kCompositeFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uOcclude;
uniform vec4 uColor;
uniform int uChannel;  // 0 the primary (red) channel, 1 the secondary (green) one
uniform int uSolid;
out vec4 fragColor;
void main() {
  vec4 map = texture(uOcclude, vUv);
  float v = uChannel == 0 ? map.r : map.g;
  float a = uSolid == 1 ? step(0.02, v) : clamp(v * 2.0, 0.0, 1.0);
  fragColor = vec4(uColor.rgb, uColor.a * a);
}
)";

constexpr const char* kSecondaryShader = "Custom/Hightlight_Secondary";
constexpr int kOutlinePass = 2;
// The mask pass that keeps only the parts of a shape the camera sees.
constexpr int kDepthFilterPass = 4;
// The mask pass that keeps only the parts of a shape that the scene hides.
constexpr int kObscuredPass = 5;

bool IsHighlightShader(const std::string& name) {
  return name == "Custom/Highlight" || name == kSecondaryShader;
}

const std::string& ShaderName(const Material* material) {
  static const std::string none;
  if (material == nullptr || material->shader() == nullptr) return none;
  return material->shader()->name();
}

const Mesh* MeshOf(const Renderer& renderer) {
  if (auto* meshRenderer = dynamic_cast<const MeshRenderer*>(&renderer)) {
    const MeshFilter* filter = meshRenderer->sceneObject()->GetComponent<MeshFilter>();
    return filter != nullptr ? filter->sharedMesh() : nullptr;
  }
  if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer))
    return skinned->sharedMesh();
  return nullptr;
}

void SetSampling(GLuint texture) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlEffects::~GlEffects() {
  for (auto& [key, surface] : surfaces_)
    Release(surface);
  for (Surface& surface : scratch_)
    Release(surface);
}

void GlEffects::Release(Surface& surface) {
  if (surface.fbo != 0) glDeleteFramebuffers(1, &surface.fbo);
  if (surface.color != 0) glDeleteTextures(1, &surface.color);
  if (surface.depth != 0) glDeleteRenderbuffers(1, &surface.depth);
  surface.fbo = surface.color = surface.depth = 0;
  surface.depthWidth = surface.depthHeight = 0;
  surface.depthRun = 0;
  surface.width = surface.height = 0;
}

bool GlEffects::Init(std::string& error) {
  return copy_.Build(kQuadVertexShader, kCopyFragmentShader, error) &&
         mask_.Build(kMaskVertexShader, kMaskFragmentShader, error) &&
         blur_.Build(kQuadVertexShader, kBlurFragmentShader, error) &&
         outline_.Build(kQuadVertexShader, kOutlineFragmentShader, error) &&
         composite_.Build(kQuadVertexShader, kCompositeFragmentShader, error);
}

bool GlEffects::Allocate(Surface& surface, int width, int height) {
  if (surface.fbo != 0 && surface.width == width && surface.height == height) return true;
  if (surface.fbo == 0) {
    glGenFramebuffers(1, &surface.fbo);
    glGenTextures(1, &surface.color);
  }
  SetSampling(surface.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, surface.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.color, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    surface.width = surface.height = 0;
    return false;
  }
  surface.width = width;
  surface.height = height;
  // A new surface starts transparent, as a render texture does.
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

GlEffects::Surface* GlEffects::SurfaceOf(const RenderTexture* texture) {
  if (texture == nullptr || texture == view_.own) return nullptr;
  const int w = texture->width(), h = texture->height();
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
  Surface& surface = surfaces_[texture];
  if (surface.texture.get() != texture) {
    // A new texture at the address of a destroyed one starts afresh.
    surface.texture = Ref<RenderTexture>(const_cast<RenderTexture*>(texture));
    surface.width = surface.height = 0;
  }
  return Allocate(surface, w, h) ? &surface : nullptr;
}

GlEffects::Surface* GlEffects::Scratch(int slot, int width, int height) {
  return Allocate(scratch_[slot], std::max(width, 1), std::max(height, 1)) ? &scratch_[slot]
                                                                           : nullptr;
}

void GlEffects::BindTarget(const RenderTexture* target) {
  target_ = target;
  if (Surface* surface = SurfaceOf(target)) {
    glBindFramebuffer(GL_FRAMEBUFFER, surface->fbo);
    glViewport(0, 0, surface->width, surface->height);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, view_.framebuffer);
  glViewport(view_.x, view_.y, view_.width, view_.height);
}

void GlEffects::DrawQuad(const GlProgram& program, GLuint source) {
  program.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glUniform1i(program.Uniform("uSource"), 0);
  device_.DrawFullScreen();
}

void GlEffects::Run(const CommandBuffer& steps, const GlView& view) {
  if (steps.steps().empty()) return;
  view_ = view;
  ++run_;
  // Surfaces of destroyed textures go first.
  for (auto it = surfaces_.begin(); it != surfaces_.end();) {
    if (it->second.texture.get() == nullptr) {
      Release(it->second);
      it = surfaces_.erase(it);
    } else {
      ++it;
    }
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  BindTarget(nullptr);
  const RenderStep* previous = nullptr;
  for (const RenderStep& step : steps.steps()) {
    switch (step.kind) {
      case RenderStep::Kind::CameraImage:
        if (Surface* surface = SurfaceOf(step.target.get())) {
          glBindFramebuffer(GL_READ_FRAMEBUFFER, view_.framebuffer);
          glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->fbo);
          glBlitFramebuffer(view_.x, view_.y, view_.x + view_.width, view_.y + view_.height, 0, 0,
                            surface->width, surface->height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
          BindTarget(target_);
        }
        break;
      case RenderStep::Kind::SetRenderTarget:
        BindTarget(step.target.get());
        break;
      case RenderStep::Kind::ClearRenderTarget:
        if (step.clearColor) {
          glClearColor(step.color.r, step.color.g, step.color.b, step.color.a);
          glClear(GL_COLOR_BUFFER_BIT);
        }
        break;
      case RenderStep::Kind::DrawRenderer:
        DrawMask(step);
        break;
      case RenderStep::Kind::Blur:
        Blur(step);
        break;
      case RenderStep::Kind::Blit:
        BlitStep(step, previous);
        break;
    }
    previous = &step;
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, view_.framebuffer);
  glViewport(view_.x, view_.y, view_.width, view_.height);
}

void GlEffects::DrawMask(const RenderStep& step) {
  const Renderer* renderer = step.renderer.get();
  if (renderer == nullptr || !renderer->isActiveAndEnabled()) return;
  const GlMesh* mesh = device_.resources.Mesh(MeshOf(*renderer));
  if (mesh == nullptr || step.submesh < 0 ||
      static_cast<size_t>(step.submesh) >= mesh->submeshes.size())
    return;
  const Matrix4x4 model = renderer->transform()->localToWorldMatrix();
  // The primary highlight inks red, the secondary one green, anything else white: the
  // composite reads its own channel.
  const std::string& shader = ShaderName(step.material.get());
  Color ink = Color::white;
  if (shader == kSecondaryShader) {
    ink = Color(0, 1, 0, 1);
  } else if (IsHighlightShader(shader)) {
    ink = Color(1, 0, 0, 1);
  }
  // A depth-filtered draw inks only what the scene's depth shows; the camera drew the
  // same shape at the same depth, so a small offset keeps its own surface in. An obscured
  // draw inks the rest: its front faces where they lie behind the scene's depth (the same
  // offset keeps its shown surface out, and its back faces lie behind its front ones).
  // Without the scene's depth an obscured draw inks nothing.
  const bool obscured = step.pass == kObscuredPass;
  const bool filtered = (step.pass == kDepthFilterPass || obscured) && LoadViewDepth();
  if (obscured && !filtered) return;
  if (filtered) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(obscured ? GL_GREATER : GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
  }
  if (obscured) {
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
  }
  mask_.Use();
  glUniformMatrix4fv(mask_.Uniform("uModel"), 1, GL_FALSE, &model.m00);
  glUniformMatrix4fv(mask_.Uniform("uViewProjection"), 1, GL_FALSE, &view_.viewProjection.m00);
  glUniform4f(mask_.Uniform("uMaskColor"), ink.r, ink.g, ink.b, ink.a);
  // Inks add up, so a primary and a secondary shape that overlap keep both channels.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  device_.DrawMesh(*mesh, static_cast<size_t>(step.submesh));
  glDisable(GL_BLEND);
  if (filtered) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  }
  if (obscured) {
    glDisable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
  }
}

bool GlEffects::LoadViewDepth() {
  Surface* surface = SurfaceOf(target_);
  // Drawing into the view itself: its own depth is there.
  if (surface == nullptr) return target_ == nullptr || target_ == view_.own;
  if (surface->depthRun == run_) return true;
  if (surface->depth == 0 || surface->depthWidth != surface->width ||
      surface->depthHeight != surface->height) {
    if (surface->depth == 0) glGenRenderbuffers(1, &surface->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, surface->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, surface->width, surface->height);
    glBindFramebuffer(GL_FRAMEBUFFER, surface->fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              surface->depth);
    surface->depthWidth = surface->width;
    surface->depthHeight = surface->height;
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, view_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->fbo);
  glBlitFramebuffer(view_.x, view_.y, view_.x + view_.width, view_.y + view_.height, 0, 0,
                    surface->width, surface->height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  // A view whose depth format differs (a window's own buffer) cannot be copied.
  const bool copied = glGetError() == GL_NO_ERROR;
  BindTarget(target_);
  if (!copied) return false;
  surface->depthRun = run_;
  return true;
}

void GlEffects::Blur(const RenderStep& step) {
  Surface* source = SurfaceOf(step.source.get());
  if (source == nullptr) return;
  const int shift = std::clamp(step.downsample, 0, 2);
  const int w = std::max(source->width >> shift, 1);
  const int h = std::max(source->height >> shift, 1);
  Surface* a = Scratch(0, w, h);
  Surface* b = Scratch(1, w, h);
  if (a == nullptr || b == nullptr) return;
  glDisable(GL_BLEND);
  glBindFramebuffer(GL_FRAMEBUFFER, a->fbo);
  glViewport(0, 0, w, h);
  DrawQuad(copy_, source->color);
  blur_.Use();
  const GLint stepAt = blur_.Uniform("uStep");
  for (int i = 0; i < std::max(step.iterations, 1); ++i) {
    // Each pass spreads its taps further.
    const float spread = 1.0f + step.spread * 0.5f * static_cast<float>(i);
    glBindFramebuffer(GL_FRAMEBUFFER, b->fbo);
    blur_.Use();
    glUniform2f(stepAt, spread / static_cast<float>(w), 0.0f);
    DrawQuad(blur_, a->color);
    glBindFramebuffer(GL_FRAMEBUFFER, a->fbo);
    blur_.Use();
    glUniform2f(stepAt, 0.0f, spread / static_cast<float>(h));
    DrawQuad(blur_, b->color);
  }
  BindTarget(step.target.get());
  DrawQuad(copy_, a->color);
}

void GlEffects::BlitStep(const RenderStep& step, const RenderStep* previous) {
  const RenderTexture* destination = step.target.get();
  Surface* source = SurfaceOf(step.source.get());
  const std::string& shader = ShaderName(step.material.get());
  glDisable(GL_BLEND);
  if (!IsHighlightShader(shader)) {
    // A plain copy (or a material this renderer has no pass for).
    if (source == nullptr || step.source.get() == destination) return;
    BindTarget(destination);
    DrawQuad(copy_, source->color);
    return;
  }
  const auto* map = dynamic_cast<const RenderTexture*>(step.RecordedTexture("_OccludeMap"));
  Surface* occlude = SurfaceOf(map);
  if (step.pass == kOutlinePass) {
    if (source == nullptr || occlude == nullptr) return;
    BindTarget(destination);
    outline_.Use();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, occlude->color);
    glUniform1i(outline_.Uniform("uOcclude"), 1);
    DrawQuad(outline_, source->color);
    return;
  }
  // The composite: the picture once, then each highlight's colour over it.
  const bool continues =
      previous != nullptr && previous->kind == RenderStep::Kind::Blit &&
      previous->source.get() == step.source.get() && previous->target.get() == destination &&
      IsHighlightShader(ShaderName(previous->material.get())) && previous->pass != kOutlinePass;
  BindTarget(destination);
  if (!continues && source != nullptr && step.source.get() != destination)
    DrawQuad(copy_, source->color);
  if (occlude == nullptr) return;
  composite_.Use();
  const Color c = step.materialColor;
  glUniform4f(composite_.Uniform("uColor"), c.r, c.g, c.b, c.a);
  glUniform1i(composite_.Uniform("uChannel"), shader == kSecondaryShader ? 1 : 0);
  glUniform1i(composite_.Uniform("uSolid"), step.pass == 1 ? 1 : 0);
  glUniform1i(composite_.Uniform("uOcclude"), 0);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, occlude->color);
  device_.DrawFullScreen();
  glDisable(GL_BLEND);
}

}  // namespace engine::gl
