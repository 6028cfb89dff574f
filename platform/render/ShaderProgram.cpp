/*
 * Compiles a vertex and a fragment source, links them into one GL program and sends uniform values
 * to it. Build has to succeed before Use or Location is of any use. The Set overloads write to
 * whichever program is current in GL, not to this object's own, so call Use first.
 */
#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <spdlog/spdlog.h>

namespace platform {

namespace {

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        spdlog::error("shader '{}' ({}): {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this check, so one run logs the errors of both; whichever
    // did compile is freed here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // A shader still attached is only marked for deletion and lives until its program goes, so
    // this serves the linked and the failed case alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        spdlog::error("shader '{}' does not link: {}", name, log);
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Location(const std::string& uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(program_, uniform.c_str());
    // A result of -1 is cached too. GL ignores writes to location -1, so setting a uniform that
    // the linker dropped does nothing.
    locations_.emplace(uniform, loc);
    return loc;
}

void ShaderProgram::Set(int location, int v) const { glUniform1i(location, v); }
void ShaderProgram::Set(int location, float v) const { glUniform1f(location, v); }
void ShaderProgram::Set(int location, const glm::vec2& v) const {
    glUniform2fv(location, 1, glm::value_ptr(v));
}
void ShaderProgram::Set(int location, const glm::vec3& v) const {
    glUniform3fv(location, 1, glm::value_ptr(v));
}
void ShaderProgram::Set(int location, const glm::vec4& v) const {
    glUniform4fv(location, 1, glm::value_ptr(v));
}
void ShaderProgram::Set(int location, const glm::mat3& v) const {
    // GL_FALSE means no transpose: glm stores matrices column by column, as GL reads them.
    glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(v));
}
void ShaderProgram::Set(int location, const glm::mat4& v) const {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace platform
