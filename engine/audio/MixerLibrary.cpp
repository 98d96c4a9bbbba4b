/*
 * Loads the sound library at run time and keeps one outcome per soname, success or failure, for
 * the life of the process. Both public functions take the soname from the settings and end in
 * loadNamed(), which works under the registry's mutex; the background variant merely calls it from
 * a detached thread. Whichever caller gets the mutex first does the load, and a later one reads
 * the stored outcome.
 */
#include "engine/audio/MixerLibrary.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/SharedLibrary.h"

namespace bw {
namespace {

struct Loaded {
    std::unique_ptr<MixerLibrary> library;  // null when loading failed
    std::string error;
};

std::unique_ptr<MixerLibrary> load(const std::string& soname, std::string& error) {
    void* handle = openSharedLibrary(soname, error);
    if (!handle) return nullptr;
    auto lib = std::make_unique<MixerLibrary>();
    auto bind = [&](auto& fn, const char* symbol) { return bindSharedSymbol(handle, soname, fn, symbol, error); };
    // The chain stops at the first symbol that does not bind, and the half-filled table is then
    // dropped, so callers can call through each entry without testing it for null.
    bool ok = bind(lib->init, "Mix_Init") && bind(lib->quit, "Mix_Quit") &&
              bind(lib->openAudio, "Mix_OpenAudio") && bind(lib->closeAudio, "Mix_CloseAudio") &&
              bind(lib->querySpec, "Mix_QuerySpec") && bind(lib->allocateChannels, "Mix_AllocateChannels") &&
              bind(lib->loadWav, "Mix_LoadWAV") && bind(lib->freeChunk, "Mix_FreeChunk") &&
              bind(lib->loadMusic, "Mix_LoadMUS") && bind(lib->freeMusic, "Mix_FreeMusic") &&
              bind(lib->musicDuration, "Mix_MusicDuration") &&
              bind(lib->channelFinished, "Mix_ChannelFinished") &&
              bind(lib->hookMusicFinished, "Mix_HookMusicFinished") &&
              bind(lib->playChannel, "Mix_PlayChannel") && bind(lib->playMusic, "Mix_PlayMusic") &&
              bind(lib->haltChannel, "Mix_HaltChannel") && bind(lib->haltMusic, "Mix_HaltMusic") &&
              bind(lib->volume, "Mix_Volume") && bind(lib->volumeMusic, "Mix_VolumeMusic") &&
              bind(lib->pause, "Mix_Pause") && bind(lib->resume, "Mix_Resume") &&
              bind(lib->pauseMusic, "Mix_PauseMusic") && bind(lib->resumeMusic, "Mix_ResumeMusic");
    if (!ok) return nullptr;
    return lib;
}

// Every soname tried, kept for the process: a loading thread may still write here while
// the process exits, so it is never destroyed.
struct Registry {
    std::mutex mutex;
    std::map<std::string, Loaded> loaded;
    std::set<std::string> started;  // sonames a loading thread was started for
};

Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

std::string mixerSoname() {
    const std::string& name = settings().mixerLibrary;
    return name.empty() ? kDefaultMixerLibrary : name;
}

// try_emplace adds an entry only for a new soname, so `first` is true once per name: a failed load
// is remembered and reported again, not retried. Holding the mutex during the load is what makes a
// second caller wait for the result.
const MixerLibrary* loadNamed(const std::string& soname, std::string& error) {
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto [it, first] = registry().loaded.try_emplace(soname);
    if (first) {
        it->second.library = load(soname, it->second.error);
        if (!it->second.library) {
            log(LogLevel::Error, "audio: cannot load the sound library %s (%s); sounds are off",
                soname.c_str(), it->second.error.c_str());
        }
    }
    if (!it->second.library) error = "sound library unavailable: " + it->second.error;
    // Still valid after the lock is released: entries are never erased and the table sits on the
    // heap behind its unique_ptr.
    return it->second.library.get();
}

}  // namespace

const MixerLibrary* loadMixerLibrary(std::string& error) { return loadNamed(mixerSoname(), error); }

void startLoadingMixerLibrary() {
    // Read on the calling thread and copied into the lambda, so the loading thread does not touch
    // the settings.
    std::string soname = mixerSoname();
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        if (registry().loaded.count(soname) || !registry().started.insert(soname).second) return;
    }
    // Detached: nothing waits for it but the first loadMixerLibrary(), on the registry's lock.
    std::thread([soname] {
        // Dropped here, since loadNamed() keeps the failure in the registry for the next caller.
        std::string error;
        loadNamed(soname, error);
    }).detach();
}

}  // namespace bw
