#pragma once
#include <optional>
#include <string>

namespace engine::testing {

// Sets an environment variable (or unsets it, for a null value) and restores the old state on destruction.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::optional<std::string> _previous;
};

}  // namespace engine::testing
