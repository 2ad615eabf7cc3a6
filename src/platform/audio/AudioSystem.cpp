/*
 * Keeps the table of current voices, a cache of clip lookups and the record of events. start()
 * looks up the clip, records the event and works out when the sound will end; the backend is
 * called only if one is set and the file was found. Because playing() goes by that end time, it
 * answers without any real sound output. beginFrame() starts delayed plays that are due and clears
 * out voices that are over.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"

namespace ct {

namespace {
// Clip names are plain file names from scene data; they never reach outside
// the sounds folder.
bool plainClipName(const std::string& n) {
    if (n.empty() || n.size() > 128 || n.front() == '.') return false;
    // Path separators and colons are not in the allowed set, so "click.wav" passes and "a/b"
    // fails. The cast matters because isalnum is undefined for negative char values.
    for (char ch : n)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' || ch == ' ' ||
              ch == '.'))
            return false;
    return n.find("..") == std::string::npos;
}

// A sound whose length is unknown counts as playing for this long.
constexpr float kUnknownLength = 1.0f;
}  // namespace

AudioSystem& AudioSystem::of(Engine& e) {
    if (auto* s = e.system<AudioSystem>()) return *s;
    auto& s = e.addSystem(std::make_unique<AudioSystem>());
    // The folder comes from the engine's own configuration, so the first caller needs no setup
    // step.
    s.setSoundsDir((std::filesystem::path(e.config().assetsDir) / "sounds").string());
    return s;
}

AudioSystem* AudioSystem::find() { return Engine::exists() ? &of(Engine::current()) : nullptr; }

void AudioSystem::setGroupVolume(Group group, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    (group == Group::Music ? music_ : effects_) = volume;
    if (!backend_) return;
    // Only voices of the changed group are sent on. Their own volume stays as it was and gain()
    // multiplies: a voice at 0.5 in a group at 0.4 reaches the backend as 0.2.
    for (auto& [id, v] : voices_)
        if (v.backendVoice >= 0 && v.music == (group == Group::Music))
            backend_->setVolume(v.backendVoice, gain(v));
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
}

void AudioSystem::setSoundsDir(std::string dir) {
    soundsDir_ = std::move(dir);
    // Cached results, misses included, belong to the old folder.
    clips_.clear();
}

double AudioSystem::now() const { return Engine::current().unscaledTime(); }

const AudioClipInfo& AudioSystem::clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    AudioClipInfo info;
    info.name = name;
    if (!plainClipName(name)) {
        logError("Sound clip name '" + name + "' is not a plain file name");
    } else {
        namespace fs = std::filesystem;
        const fs::path dir(soundsDir_);
        // The name is tried as given first, then with each extension in turn, so "click" picks
        // click.wav even when click.ogg is there too.
        std::vector<fs::path> candidates = {dir / name};
        for (const char* ext : {".wav", ".ogg", ".mp3"}) candidates.push_back(dir / (name + ext));
        for (auto& p : candidates) {
            // The error_code overload reports a file system error as "no file" here instead of
            // throwing.
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) {
                info.file = p.string();
                // This gives 0 for a file that is not WAV, and start() then falls back on
                // kUnknownLength.
                info.length = wav::length(info.file);
                break;
            }
        }
        if (!info.found()) logError("Sound clip '" + name + "' not found in " + soundsDir_);
    }
    // Misses are stored as well, so a file added later is not seen until setSoundsDir() empties
    // the cache. Map entries do not move, so the returned reference survives later lookups.
    return clips_.emplace(name, info).first->second;
}

int AudioSystem::start(AudioSource* source, const std::string& clipName, float volume, float pitch,
                       bool loop, Event::Kind kind, const glm::vec3& position) {
    const AudioClipInfo& info = clip(clipName);
    Event ev;
    ev.kind = kind;
    ev.time = now();
    ev.clip = clipName;
    ev.source = source ? objectPath(&source->gameObject()) : "";
    ev.volume = volume;
    ev.pitch = pitch;
    ev.loop = loop;
    ev.muted = source && source->mute;
    ev.found = info.found();
    ev.position = source ? source->transform().position() : position;
    events_.push_back(ev);

    Voice v;
    v.source = source;
    // Tells a voice whose source has since gone from one that never had a source; the reference
    // alone is empty in both cases.
    v.sourced = source != nullptr;
    v.clip = clipName;
    v.loop = loop;
    // The event keeps the requested volume beside its muted flag, while the voice itself starts
    // silent.
    v.volume = ev.muted ? 0.0f : volume;
    // The group is settled here, so changing the object's tag later does not move a sound already
    // playing.
    v.music = source && source->gameObject().tag() == "Music";
    const float len = info.length > 0 ? info.length : kUnknownLength;
    // Pitch shortens the sound: 3 seconds at pitch 1.5 end after 2. The floor keeps a zero or
    // negative pitch from dividing by zero or ending in the past.
    const float rate = pitch > 0.01f ? pitch : 0.01f;
    v.end = loop ? std::numeric_limits<double>::infinity() : ev.time + len / rate;
    if (backend_ && info.found()) v.backendVoice = backend_->play(info.file, gain(v), pitch, loop);
    // Ids begin at 1, which leaves 0 free to mean "no voice" in AudioSource.
    const int id = nextVoice_++;
    voices_[id] = std::move(v);
    return id;
}

void AudioSystem::stop(int voice, bool record) {
    auto it = voices_.find(voice);
    // Sources may still hold the id of a voice that beginFrame() has freed, so an unknown id is
    // ignored and not recorded.
    if (it == voices_.end()) return;
    if (record) {
        Event ev;
        ev.kind = Event::Kind::Stop;
        ev.time = now();
        ev.clip = it->second.clip;
        if (AudioSource* s = it->second.source.get()) ev.source = objectPath(&s->gameObject());
        events_.push_back(ev);
    }
    if (backend_ && it->second.backendVoice >= 0) backend_->stop(it->second.backendVoice);
    voices_.erase(it);
}

bool AudioSystem::playing(int voice) const {
    auto it = voices_.find(voice);
    // The end time is checked too, because a finished voice stays in the table until the next
    // beginFrame().
    return it != voices_.end() && now() < it->second.end;
}

void AudioSystem::setVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.volume == volume) return;
    it->second.volume = volume;
    if (backend_ && it->second.backendVoice >= 0)
        backend_->setVolume(it->second.backendVoice, gain(it->second));
}

void AudioSystem::schedule(AudioSource& source) {
    // One entry per source is enough: the due time lives in the source, so a second playDelayed()
    // just moves it.
    for (auto& r : delayed_)
        if (r.get() == &source) return;
    delayed_.emplace_back(&source);
}

// The caller owns the cursor: begin at 0, and each call returns the events added after the
// previous one.
std::vector<AudioSystem::Event> AudioSystem::since(size_t& cursor) const {
    std::vector<Event> out;
    for (size_t i = cursor; i < events_.size(); ++i) out.push_back(events_[i]);
    cursor = events_.size();
    return out;
}

int AudioSystem::countPlays(const std::string& clipName) const {
    // Muted plays and plays of missing files count as well, since start() records them all.
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.kind != Event::Kind::Stop && e.clip == clipName;
    }));
}

void AudioSystem::beginFrame() {
    const double t = now();
    // Delayed plays that have come due.
    std::vector<Ref<AudioSource>> waiting;
    // Sources not yet due are pushed back into delayed_ below, which would invalidate the loop's
    // iterators if it ran over that same vector.
    waiting.swap(delayed_);
    for (auto& r : waiting) {
        AudioSource* s = r.get();
        if (!s) continue;
        if (s->delayDue(t))
            s->startDelayed();
        else
            delayed_.push_back(r);
    }
    // Finished sounds free their voice; sounds of removed sources stop.
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        AudioSource* s = v.source.get();
        const bool orphaned = v.sourced && !s;
        if (t >= v.end || orphaned) {
            if (backend_ && v.backendVoice >= 0) backend_->stop(v.backendVoice);
            // erase() hands back the next voice, so the increment at the bottom must be skipped.
            it = voices_.erase(it);
            continue;
        }
        if (s) {
            const float want = s->effectiveVolume();
            if (want != v.volume) {
                v.volume = want;
                if (backend_ && v.backendVoice >= 0) backend_->setVolume(v.backendVoice, gain(v));
            }
        }
        ++it;
    }
}

}  // namespace ct
