/*
 * Draws through OpenGL ES 3 and keeps the GL objects of textures, geometry and shaders in twins
 * that hang on the resources themselves. `Submit` makes the twins of shaders and meshes at first
 * use and uploads changed data just before drawing; textures get theirs from `Realize`. A twin
 * counts only while its id matches the live device, so a resource can outlast one device and be
 * built anew on the next. Whether a target texture is set decides the vertical flip, the winding,
 * the scissor box and the row order in `ReadPixels`, which have to agree.
 */
#include "engine/render/gl_device.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "base/files.h"
#include "base/log.h"
#include "base/paths.h"

namespace veyrun::engine {
namespace {
constexpr int MaxTextures = 16;

// Twins that outlive their device died with its context, and their names may mean something else in the next one.
std::uint32_t liveDeviceId = 0;
// Counts up from 1 and is not reset, so a later device gets a fresh id and 0 can mean that none is
// live.
std::uint32_t lastDeviceId = 0;

// The framebuffer and depth buffer stay 0 until `BindTarget` first draws into the texture; GL
// ignores a 0 when deleting.
struct TextureTwin : GpuResource::Twin {
    GLuint Name = 0;
    GLuint Framebuffer = 0;
    GLuint DepthBuffer = 0;
    bool MipmapsStale = true;

    ~TextureTwin() override {
        if (DeviceId != liveDeviceId) return;
        glDeleteFramebuffers(1, &Framebuffer);
        glDeleteRenderbuffers(1, &DepthBuffer);
        glDeleteTextures(1, &Name);
    }
};

struct GeometryTwin : GpuResource::Twin {
    GLuint Array = 0;
    GLuint Buffers[2] = {};
    // Starts at 0 while the first `Geometry::Set` makes version 1, so a new twin uploads filled
    // geometry at its first use.
    std::uint32_t Version = 0;

    ~GeometryTwin() override {
        if (DeviceId != liveDeviceId) return;
        glDeleteVertexArrays(1, &Array);
        glDeleteBuffers(2, Buffers);
    }
};

struct ShaderTwin : GpuResource::Twin {
    GLuint Program = 0; ///< Stays 0 when the shader does not compile.
    std::vector<std::pair<const char*, GLint>> Locations;

    ~ShaderTwin() override {
        if (DeviceId == liveDeviceId) glDeleteProgram(Program);
    }

    // Compares pointers, not text, so a name must stay put and unchanged, as a literal does. The
    // same text at another address just gets a second entry. A uniform the shader lacks is
    // remembered as -1, which GL ignores when setting values.
    GLint Find(const char* name) {
        for (const auto& [known, location] : Locations)
            if (known == name) return location;
        return Locations.emplace_back(name, glGetUniformLocation(Program, name)).second;
    }
};

// The cast is unchecked, so each kind of resource must stick to one kind of twin.
template <class Twin>
Twin* FindTwin(const GpuResource& resource) {
    const bool live = resource.DeviceTwin && resource.DeviceTwin->DeviceId == liveDeviceId;
    return live ? static_cast<Twin*>(resource.DeviceTwin.get()) : nullptr;
}

// Replaces a twin left from an earlier device; its destructor sees the old id and makes no GL
// call.
template <class Twin>
Twin& MakeTwin(const GpuResource& resource) {
    resource.DeviceTwin = std::make_unique<Twin>();
    resource.DeviceTwin->DeviceId = liveDeviceId;
    return static_cast<Twin&>(*resource.DeviceTwin);
}

// Compiles one stage out of a file that holds both. The file's `varying` becomes `out` or `in`,
// and its vertex `main` is renamed `stage` so that an added `main` can call it and then flip y.
bool AttachStage(GLuint program, GLenum stage, const Shader& shader, const std::string& body) {
    // Textures keep their top row first, so whatever is drawn into one is turned over.
    const bool vertex = stage == GL_VERTEX_SHADER;
    const std::string text = fmt::format(
        "#version 300 es\nprecision highp float;\n#define {}\n{}\n#line 1\n{}\n{}\n",
        shader.Define.empty() ? "PLAIN" : shader.Define,
        vertex ? "#define VERTEX\n#define varying out\n#define main stage" : "#define FRAGMENT\n#define varying in",
        body, vertex ? "#undef main\nuniform float uFlip;\nvoid main() { stage(); gl_Position.y *= uFlip; }" : "");
    const char* source = text.c_str();
    const GLuint name = glCreateShader(stage);
    glShaderSource(name, 1, &source, nullptr);
    glCompileShader(name);
    GLint compiled = 0;
    glGetShaderiv(name, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char message[1024] = {};
        glGetShaderInfoLog(name, sizeof message, nullptr, message);
        LogError("Shader {} does not compile: {}", shader.Name, message);
    }
    glAttachShader(program, name);
    // This only marks the shader for deletion; GL keeps it as long as it is attached to the
    // program.
    glDeleteShader(name);
    return compiled;
}

// Returns 0 when the file cannot be read or a stage fails to compile or link, after logging why.
GLuint Compile(const Shader& shader) {
    const auto path = AssetsFolder() / "shaders" / (shader.Name + ".glsl");
    const auto body = ReadFile(path);
    if (!body) {
        LogError("Cannot read the shader {}", path.string());
        return 0;
    }
    const GLuint program = glCreateProgram();
    GLint linked = 0;
    if (AttachStage(program, GL_VERTEX_SHADER, shader, *body) &&
        AttachStage(program, GL_FRAGMENT_SHADER, shader, *body)) {
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            char message[1024] = {};
            glGetProgramInfoLog(program, sizeof message, nullptr, message);
            LogError("Shader {} does not link: {}", shader.Name, message);
        }
    }
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    // `glUniform1i` acts on the program in use. Sampler `uTexture3` is tied to unit 3 once here,
    // so drawing only has to bind textures to units.
    glUseProgram(program);
    for (int unit = 0; unit < MaxTextures; ++unit)
        glUniform1i(glGetUniformLocation(program, fmt::format("uTexture{}", unit).c_str()), unit);
    return program;
}

void SetUniform(GLint location, const Uniform& uniform) {
    switch (uniform.Width) {
    case 1: return glUniform1fv(location, uniform.Count, uniform.Values);
    case 2: return glUniform2fv(location, uniform.Count, uniform.Values);
    case 3: return glUniform3fv(location, uniform.Count, uniform.Values);
    case 4: return glUniform4fv(location, uniform.Count, uniform.Values);
    // Any other width is taken for a 4 by 4 matrix, stored column by column.
    default: return glUniformMatrix4fv(location, uniform.Count, GL_FALSE, uniform.Values);
    }
}

void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

void ApplyModes(const DrawCall& call, bool flipped, int targetHeight) {
    Switch(GL_BLEND, call.Blend == BlendMode::Premultiplied);
    const GLboolean color = call.WritesColor ? GL_TRUE : GL_FALSE;
    glColorMask(color, color, color, color);
    Switch(GL_DEPTH_TEST, call.Depth != DepthMode::Off);
    glDepthMask(call.Depth == DepthMode::TestAndWrite);
    glDepthFunc(call.Depth == DepthMode::Behind ? GL_GREATER : GL_LEQUAL);

    Switch(GL_CULL_FACE, call.Cull != CullMode::None);
    glCullFace(call.Cull == CullMode::Front ? GL_FRONT : GL_BACK);
    // Flipping y turns a clockwise triangle into a counter-clockwise one, so the front face
    // changes with it.
    glFrontFace(flipped ? GL_CCW : GL_CW);

    Switch(GL_STENCIL_TEST, call.Stencil != StencilMode::Off);
    struct StencilRule {
        GLenum Test, OnPass;
    };
    // Indexed by `StencilMode`, so the rows must keep the order of that enum. The last row draws
    // only where the stencil differs from the value and then writes the value, so overlapping
    // triangles touch a pixel once.
    constexpr StencilRule Rules[] = {{GL_ALWAYS, GL_KEEP},
                                     {GL_ALWAYS, GL_REPLACE},
                                     {GL_NOTEQUAL, GL_KEEP},
                                     {GL_EQUAL, GL_ZERO},
                                     {GL_NOTEQUAL, GL_REPLACE}};
    const StencilRule rule = Rules[static_cast<int>(call.Stencil)];
    glStencilFunc(rule.Test, call.StencilValue, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, rule.OnPass);

    Switch(GL_SCISSOR_TEST, call.Scissor.has_value());
    // The box is x, y, width and height from the top left, but GL counts from the bottom of the
    // window: y 100 and height 200 on a target 1080 high start at 780. In a texture the top row is
    // row 0, so y stands. A negative size would be a GL error, hence the `max`.
    if (const auto& box = call.Scissor)
        glScissor(box->x, flipped ? box->y : targetHeight - box->y - box->w, std::max(box->z, 0), std::max(box->w, 0));
}

GLenum GlFormat(PixelFormat format) {
    return format == PixelFormat::Rgba ? GL_RGBA : GL_RED;
}
} // namespace

GlDevice::GlDevice() {
    liveDeviceId = ++lastDeviceId;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    _software = renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe");
    // Rows are tightly packed, while GL expects each to start on a multiple of 4 bytes by default;
    // a one-byte bitmap 5 pixels wide would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Colours are already multiplied by their alpha, so the source is added whole.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DITHER);
}

// From here on, the destructors of remaining twins leave GL alone.
GlDevice::~GlDevice() {
    liveDeviceId = 0;
}

// The scissor box and write masks left by the last draw would limit `glClear` too, so they are
// opened first.
void GlDevice::Clear(const glm::vec4& color) {
    BindTarget();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlDevice::ClearStencil() {
    BindTarget();
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
}

Bitmap GlDevice::ReadPixels() {
    BindTarget();
    Bitmap bitmap = Bitmap::Blank(TargetSize());
    const glm::ivec2 size = bitmap.Size;
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.Pixels.data());
    // Rows read from the window come bottom first. With 5 rows, 0 swaps with 4 and 1 with 3, and
    // row 2 stays.
    if (!_target)
        for (int y = 0; y < size.y / 2; ++y)
            std::swap_ranges(bitmap.At(0, y), bitmap.At(size.x, y), bitmap.At(0, size.y - 1 - y));
    return bitmap;
}

void GlDevice::Submit(const DrawCall& call, std::initializer_list<Uniform> uniforms) {
    auto* shader = FindTwin<ShaderTwin>(call.Program);
    if (!shader) {
        // The twin is kept even when compiling fails, so a broken shader is tried and logged once,
        // not at each draw.
        shader = &MakeTwin<ShaderTwin>(call.Program);
        shader->Program = Compile(call.Program);
    }
    if (!shader->Program) return;

    // Comes before the textures are bound, because realizing the target binds it to whichever unit
    // is active.
    BindTarget();
    glUseProgram(shader->Program);
    glUniform1f(shader->Find("uFlip"), _target ? -1.0f : 1.0f);
    for (const Uniform& uniform : uniforms)
        SetUniform(shader->Find(uniform.Name), uniform);
    for (std::size_t unit = 0; unit < call.Textures.size(); ++unit)
        if (call.Textures[unit]) BindTexture(*call.Textures[unit], static_cast<int>(unit));
    ApplyModes(call, _target != nullptr, TargetSize().y);
    BindGeometry(call.Mesh);

    // A negative count means everything from `First` on: 36 indices with `First` 6 leave 30. For
    // indexed meshes `First` counts indices, and GL wants it in bytes, here 24.
    const int count = call.Count < 0 ? call.Mesh.Count() - call.First : call.Count;
    if (call.Mesh._indices.empty())
        glDrawArraysInstanced(GL_TRIANGLES, call.First, count, call.Instances);
    else
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(call.First * sizeof(std::uint32_t)), call.Instances);
}

// Returns whether it had to create the texture. One without pixels only gets storage of its set
// size, with undefined contents until something is drawn or uploaded.
bool GlDevice::Realize(Texture& texture) {
    if (FindTwin<TextureTwin>(texture)) return false;
    const Bitmap deferred = texture._source ? texture._source() : Bitmap{};
    const Bitmap& bitmap = texture._source ? deferred : texture._bitmap;
    const bool filled = !bitmap.Pixels.empty();
    const glm::ivec2 size = filled ? bitmap.Size : texture._size;

    auto& twin = MakeTwin<TextureTwin>(texture);
    glGenTextures(1, &twin.Name);
    glBindTexture(GL_TEXTURE_2D, twin.Name);
    glTexImage2D(GL_TEXTURE_2D, 0, bitmap.Format == PixelFormat::Rgba ? GL_RGBA8 : GL_R8, size.x, size.y, 0,
                 GlFormat(bitmap.Format), GL_UNSIGNED_BYTE, filled ? bitmap.Pixels.data() : nullptr);
    // The upload above took the whole bitmap, so no changed rows are pending.
    texture._firstChangedRow = texture._endChangedRow = 0;

    const GLint wrap = texture._options.Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    texture._options.Mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    return true;
}

void GlDevice::BindTarget() {
    const glm::ivec2 size = TargetSize();
    glViewport(0, 0, size.x, size.y);
    if (!_target) return glBindFramebuffer(GL_FRAMEBUFFER, 0);

    Realize(*_target);
    auto& twin = *FindTwin<TextureTwin>(*_target);
    // Drawing changes only the full-size level; `BindTexture` rebuilds the smaller ones when the
    // texture is next sampled.
    twin.MipmapsStale = true;
    if (twin.Framebuffer) return glBindFramebuffer(GL_FRAMEBUFFER, twin.Framebuffer);

    glGenFramebuffers(1, &twin.Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, twin.Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, twin.Name, 0);
    // Depth and stencil share one buffer, so a target without `Depth` has no stencil either.
    if (_target->_options.Depth) {
        glGenRenderbuffers(1, &twin.DepthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, twin.DepthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, twin.DepthBuffer);
    }
}

// `Realize` must have run for the texture on this device, as the twin is used unchecked.
void GlDevice::BindTexture(Texture& texture, int unit) {
    auto& twin = *FindTwin<TextureTwin>(texture);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, twin.Name);
    // The range excludes its end: first 3 and end 7 upload rows 3 to 6, at full width.
    if (const int first = texture._firstChangedRow; first < texture._endChangedRow) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, texture._size.x, texture._endChangedRow - first,
                        GlFormat(texture._bitmap.Format), GL_UNSIGNED_BYTE, texture._bitmap.At(0, first));
        texture._firstChangedRow = texture._endChangedRow = 0;
        twin.MipmapsStale = true;
    }
    if (std::exchange(twin.MipmapsStale, false) && texture._options.Mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlDevice::BindGeometry(const Geometry& geometry) {
    auto* twin = FindTwin<GeometryTwin>(geometry);
    if (!twin) {
        twin = &MakeTwin<GeometryTwin>(geometry);
        glGenVertexArrays(1, &twin->Array);
        glGenBuffers(2, twin->Buffers);
    }
    // The vertex array records the attributes and the index buffer, so it is bound before both,
    // and binding it is enough when the version is unchanged.
    glBindVertexArray(twin->Array);
    if (twin->Version == geometry._version) return;
    twin->Version = geometry._version;

    // Geometry that has been filled more than once is expected to change again.
    const GLenum usage = geometry._version > 1 ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindBuffer(GL_ARRAY_BUFFER, twin->Buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, std::ssize(geometry._vertices), geometry._vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, twin->Buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::ssize(geometry._indices) * 4, geometry._indices.data(), usage);
    // Two floats followed by four unit bytes get offsets 0 and 8 and need a stride of 12, so the
    // layout has to match the vertex struct field by field. Each pointer also records the array
    // buffer bound above.
    std::size_t offset = 0;
    GLuint location = 0;
    for (const VertexAttribute& attribute : geometry._layout) {
        const bool bytes = attribute.Kind == VertexAttribute::Type::UnitByte;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, attribute.Components, bytes ? GL_UNSIGNED_BYTE : GL_FLOAT, bytes,
                              geometry._stride, reinterpret_cast<const void*>(offset));
        offset += attribute.Components * (bytes ? 1 : sizeof(float));
    }
}
} // namespace veyrun::engine
