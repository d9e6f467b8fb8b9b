/*
 * Plays a timed scene by stepping a `Performance` on the real clock and marking the picture stale,
 * so that it is painted when next drawn. `Prepare` and `Play` set flags, and the next `Update`
 * loads the clip; a non-null `_performance` is what counts as prepared.
 */
#include "engine/render/staging/video_player.h"

#include "engine/render/staging/timed_scene.h"

namespace veyrun::engine {

VideoPlayer::VideoPlayer(std::string clip, glm::ivec2 pictureSize) : _clip(std::move(clip)) {
    const auto paint = [this](RenderDevice& device) {
        _performance ? _performance->Camera().Paint(device) : device.Clear({0, 0, 0, 1});
    };
    _picture = Texture::Painted(pictureSize, paint, {.Depth = true});
}

VideoPlayer::~VideoPlayer() {
    // Others may still hold the picture, and its painter uses this player.
    _picture->Freeze();
}

void VideoPlayer::SetClip(std::string address) {
    Stop();
    _clip = std::move(address);
}

void VideoPlayer::Prepare() {
    _preparing = !IsPrepared();
}

void VideoPlayer::Play() {
    if (IsPrepared() && CurrentTime() >= _length) Rewind();
    Prepare();
    _playing = true;
}

void VideoPlayer::Stop() {
    _performance.reset();
    _preparing = _playing = false;
    _length = 0;
    _picture->Invalidate();
}

float VideoPlayer::CurrentTime() const {
    return _performance ? std::min(_performance->Time(), _length) : 0;
}

void VideoPlayer::Rewind() {
    const auto scene = LoadAsset<TimedScene>(_clip);
    _length = scene->Length;
    _performance = std::make_unique<Performance>(scene);
    _picture->Invalidate();
}

void VideoPlayer::Update() {
    // The flag is cleared before the callback, which may thus ask for another preparation.
    // Returning here keeps the clip at time 0 for this update.
    if (std::exchange(_preparing, false)) {
        Rewind();
        // Calling a copy lets the callback replace `OnPrepared` while it runs.
        if (const auto callback = OnPrepared) callback();
        return;
    }
    if (!IsPlaying()) return;
    _performance->Advance(Time().RealDelta);
    _picture->Invalidate();
    if (_performance->Time() < _length) return;
    Looping ? Rewind() : Pause();
    if (const auto callback = OnEnded) callback();
}

} // namespace veyrun::engine
