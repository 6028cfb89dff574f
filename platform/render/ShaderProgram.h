#pragma once
// One linked GLSL program with its uniform locations looked up once. Compile and link errors are
// logged with the program's name and the driver's message; a failed program reads as not valid and
// the renderer refuses to start rather than draw garbage. Used by the Renderer only.
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace platform {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return program_ != 0; }
    void Use() const;
    int Location(const std::string& uniform);  // -1 when the program has no such uniform

    void Set(int location, int v) const;
    void Set(int location, float v) const;
    void Set(int location, const glm::vec2& v) const;
    void Set(int location, const glm::vec3& v) const;
    void Set(int location, const glm::vec4& v) const;
    void Set(int location, const glm::mat3& v) const;
    void Set(int location, const glm::mat4& v) const;
    template <class T>
    void Set(const std::string& uniform, const T& v) {
        Set(Location(uniform), v);
    }

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace platform
