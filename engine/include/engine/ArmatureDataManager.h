#pragma once
// Skeletal-animation records by name: armatures, their animations and their images' texture
// records. Registering under a name that is taken changes nothing, so data built in code can be
// registered on every visit of a scene. The manager holds one reference to each record.
// Main thread only.
#include <functional>
#include <map>
#include <string>

#include "engine/AnimationData.h"
#include "engine/ArmatureData.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/TextureData.h"

namespace engine {

class ArmatureDataManager {
public:
    // Makes the node of a particle display from its particle file; null for none.
    using ParticleDisplayFactory = std::function<Node*(const std::string& particleFile)>;

    static ArmatureDataManager* getInstance();
    // Drops every record and the particle display factory (tests).
    static void resetInstance();

    // Each returns false, changing nothing, for a null record or a taken name (matched byte for byte).
    bool addArmatureData(const std::string& name, ArmatureData* data);
    bool addAnimationData(const std::string& name, AnimationData* data);
    bool addTextureData(const std::string& name, TextureData* data);

    // Null when there is no such record.
    ArmatureData* getArmatureData(const std::string& name) const;
    AnimationData* getAnimationData(const std::string& name) const;
    TextureData* getTextureData(const std::string& name) const;

    void removeArmatureData(const std::string& name) { _armatures.erase(name); }
    void removeAnimationData(const std::string& name) { _animations.erase(name); }
    void removeTextureData(const std::string& name) { _textures.erase(name); }

    size_t getArmatureDataCount() const { return _armatures.size(); }
    size_t getAnimationDataCount() const { return _animations.size(); }
    size_t getTextureDataCount() const { return _textures.size(); }

    // Particle displays show nothing until a factory is set.
    void setParticleDisplayFactory(ParticleDisplayFactory factory) { _particleFactory = std::move(factory); }
    const ParticleDisplayFactory& getParticleDisplayFactory() const { return _particleFactory; }

private:
    ArmatureDataManager() = default;

    std::map<std::string, RefPtr<ArmatureData>> _armatures;
    std::map<std::string, RefPtr<AnimationData>> _animations;
    std::map<std::string, RefPtr<TextureData>> _textures;
    ParticleDisplayFactory _particleFactory;
};

}  // namespace engine
