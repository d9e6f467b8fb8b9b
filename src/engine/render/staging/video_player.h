#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace veyrun::engine {

class Performance;

/// Plays a video, which is a timed scene ("scene:<name>"), into a texture, on the real clock.
class VideoPlayer : public Node {
public:
    explicit VideoPlayer(std::string clip = {}, glm::ivec2 pictureSize = {1280, 720});
    ~VideoPlayer() override;

    bool Looping = false;
    std::function<void()> OnPrepared;
    /// At the end of the clip, and of every round when looping.
    std::function<void()> OnEnded;

    /// Stops what is playing.
    void SetClip(std::string address);
    const std::string& Clip() const { return _clip; }
    /// Gets the clip ready by the next frame; `OnPrepared` is called then.
    void Prepare();
    bool IsPrepared() const { return _performance != nullptr; }
    /// Goes on from where it is, or starts over after the end. Prepares first if need be.
    void Play();
    void Pause() { _playing = false; }
    /// Rewinds; the picture turns black.
    void Stop();
    bool IsPlaying() const { return _playing && IsPrepared(); }

    /// Seconds into the clip.
    float CurrentTime() const;
    /// 0 until it is prepared.
    float Length() const { return _length; }
    /// The same texture for the player's whole life.
    const TexturePtr& Picture() const { return _picture; }

private:
    void Update() override;
    void Rewind();

    std::string _clip;
    std::unique_ptr<Performance> _performance;
    TexturePtr _picture;
    float _length = 0;
    bool _preparing = false;
    bool _playing = false;
};

} // namespace veyrun::engine
