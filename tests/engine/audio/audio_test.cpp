/*
 * Checks audio playback: channels that each sound one clip at a time, pausing, looping, music
 * carried across scene loads, and the parsing of sound files. Sounds are silent WAV images built
 * in memory; most go straight into the asset cache under a path, while the loading tests write
 * real files to a temporary folder. Tests then step the world's clock and ask the channel whether
 * it still plays, or read the subsystem's list of started clips. That list is filled only by the
 * silent backend, so tests on the device backend rely on playing counts instead.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/core/reflection.h"
#include "support/harness.h"
#include "temp_folder.h"

namespace canopy {
namespace {

// A mono 16-bit WAV file of silence lasting `seconds`.
std::vector<std::uint8_t> wavBytes(float seconds, int rate = 8000) {
    // The size fields follow from the sample count: 0.75 s at 8000 Hz gives 6000 samples, 12000
    // data bytes and a file of 12044 bytes. A fraction of a sample is cut off.
    const auto samples = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    const std::uint32_t data = samples * 2;
    std::vector<std::uint8_t> b;
    b.reserve(44 + data);
    // Byte by byte: g++ 12 misreads a four-byte range insert here as an overflow.
    auto text = [&](const char* s) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(s[i])); };
    // WAV numbers are little-endian, so the low byte goes first whatever the host's byte order:
    // 8000 (0x1F40) is written as 40 1F 00 00.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { b.push_back(static_cast<std::uint8_t>(v)); b.push_back(static_cast<std::uint8_t>(v >> 8)); };
    // The RIFF size leaves out its own eight leading bytes, the tag and the size itself, hence 36
    // + data and not 44 + data.
    text("RIFF"); u32(36 + data); text("WAVE");
    // In order: chunk size 16, encoding 1 (PCM), one channel, sample rate, bytes per second, bytes
    // per sample frame, bits per sample. The rate is doubled because a mono 16-bit frame takes two
    // bytes.
    text("fmt "); u32(16); u16(1); u16(1); u32(static_cast<std::uint32_t>(rate)); u32(static_cast<std::uint32_t>(rate) * 2); u16(2); u16(16);
    text("data"); u32(data);
    b.resize(b.size() + data, 0);
    return b;
}

// Parses the bytes in memory and registers the clip under the path, so no file has to exist. The
// path is also the name the play records show.
std::shared_ptr<const AudioClip> clip(Engine& e, const std::string& path, float seconds) {
    return e.assets.put<AudioClip>(path, parseAudioClip(wavBytes(seconds), path));
}

class AudioTest : public ::testing::Test {
protected:
    // The reference is taken from the world's engine, so w must stay declared before audio:
    // members are built in declaration order.
    AudioTest() : audio(w.engine.addSubsystem<Audio>(w.engine)) {}
    AudioChannel& channel(const std::string& name = "Sound") { return w.add<AudioChannel>(name); }

    test::World w;
    Audio& audio;
};

TEST_F(AudioTest, HeadlessEngineGetsTheSilentBackend) {
    EXPECT_TRUE(audio.silent());
    EXPECT_STREQ(audio.backendName(), "silent");
}

TEST_F(AudioTest, PlayCutsTheLastClipAndRestartsFromTheBeginning) {
    AudioChannel& fx = channel("SoundManager");
    fx.clip = clip(w.engine, "sounds/jump.wav", 1.0f);
    fx.play();
    w.stepSeconds(0.5f);
    // The jump clip has 0.5 s left here. Changing the clip and playing again must replace it,
    // which is why one clip is playing although two starts are recorded.
    fx.clip = clip(w.engine, "sounds/coin.wav", 0.8f);
    fx.play();
    EXPECT_EQ(audio.playingCount(), 1);
    ASSERT_EQ(audio.plays().size(), 2u);
    EXPECT_EQ(audio.plays()[0].clip, "sounds/jump.wav");
    EXPECT_EQ(audio.plays()[1].clip, "sounds/coin.wav");
    EXPECT_EQ(audio.plays()[1].channel.get(), &fx);
    EXPECT_EQ(audio.plays()[1].object, "SoundManager");
    EXPECT_NEAR(audio.plays()[1].time - audio.plays()[0].time, 0.5, 1e-3);
    // The second clip's length counts, not what was left of the first.
    w.stepSeconds(0.6f);
    // 0.6 s into the 0.8 s coin clip, while the jump clip's remaining 0.5 s would already be over.
    // The next 0.3 s passes the coin clip's end.
    EXPECT_TRUE(fx.isPlaying());
    w.stepSeconds(0.3f);
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(AudioTest, APauseHoldsEveryClipWhereItIsUntilResumed) {
    AudioChannel& fx = channel("SoundManager");
    fx.clip = clip(w.engine, "sounds/jump.wav", 1.0f);
    fx.play();
    w.stepSeconds(0.5f);
    audio.setPaused(true);
    EXPECT_TRUE(audio.paused());
    // The pause outlasts the whole one-second clip, so a clock that kept running would have ended
    // it.
    w.stepSeconds(2);
    EXPECT_TRUE(fx.isPlaying()) << "held half-way, not used up by the pause";
    audio.setPaused(false);
    // Played time is now 0.5 + 0.4 = 0.9 s of 1.0 s. The 0.2 s after that takes it past the end.
    w.stepSeconds(0.4f);
    EXPECT_TRUE(fx.isPlaying());
    w.stepSeconds(0.2f);
    EXPECT_FALSE(fx.isPlaying()) << "the second half played after the pause";
}

TEST_F(AudioTest, PlayingTheSameClipAgainStartsItOver) {
    AudioChannel& fx = channel();
    fx.clip = clip(w.engine, "sounds/hurt.wav", 1.0f);
    fx.play();
    w.stepSeconds(0.8f);
    fx.play();
    w.stepSeconds(0.5f);  // 1.3 s after the first play
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_EQ(audio.playingCount(), 1);
    EXPECT_EQ(audio.plays().size(), 2u);
}

TEST_F(AudioTest, ChannelsAreIndependentAndLoopsKeepPlaying) {
    AudioChannel& fx = channel("Fx");
    AudioChannel& music = channel("Music");
    fx.clip = clip(w.engine, "sounds/door.wav", 0.2f);
    music.clip = clip(w.engine, "music/level.wav", 0.5f);
    music.kind = AudioKind::Music;
    music.loop = true;
    music.play();
    fx.play();
    EXPECT_EQ(audio.playingCount(), 2);
    // Five times the door clip's length and twice the music's, so the music is still playing only
    // because it loops.
    w.stepSeconds(1.0f);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_TRUE(music.isPlaying());
    music.stop();
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioTest, AMissingSoundNeverThrowsAndIsReportedOnce) {
    test::LogCapture log;
    AudioChannel& fx = channel("Player");
    // With no clip set, the first play logs one line containing the object's name and the second
    // adds nothing.
    EXPECT_NO_THROW(fx.play());  // no clip at all
    EXPECT_NO_THROW(fx.play());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("Player"));

    AudioChannel& other = channel("Enemy");
    // A failed load still hands back something the channel can hold. Playing it neither throws,
    // counts as playing nor enters the play record.
    other.clip = loadClipOrSilence(w.engine.assets, "sounds/nothing_here.wav");
    EXPECT_TRUE(log.contains("nothing_here.wav"));
    EXPECT_NO_THROW(other.play());
    EXPECT_NO_THROW(other.play());
    EXPECT_FALSE(other.isPlaying());
    EXPECT_TRUE(audio.plays().empty());
    // The file is reported when loaded and the channel once; the same path
    // asked for again is not reported again.
    const auto before = log.lines.size();
    loadClipOrSilence(w.engine.assets, "sounds/nothing_here.wav");
    EXPECT_EQ(log.lines.size(), before);
}

TEST_F(AudioTest, DesignerFieldsReadClipsAndKinds) {
    // The smallest context a field setter needs: the clip field turns its path into a clip through
    // this cache, and object references resolve to nothing.
    struct Context : FieldContext {
        explicit Context(AssetCache& c) : cache(c) {}
        GameObject* resolveObject(const Json&) override { return nullptr; }
        AssetCache& assets() override { return cache; }
        AssetCache& cache;
    } ctx(w.engine.assets);
    test::LogCapture log;
    AudioChannel& fx = channel();
    const FieldInfo* field = TypeRegistry::instance().find("AudioChannel")->field("clip");
    ASSERT_NE(field, nullptr);
    EXPECT_NO_THROW(field->set(fx, "sounds/missing.wav", ctx));
    // The pointer is set but the clip is not valid. It keeps its path, so reading the field back
    // gives the text the designer wrote and not an empty value.
    ASSERT_TRUE(fx.clip);
    EXPECT_FALSE(fx.clip->valid());
    EXPECT_TRUE(log.contains("missing.wav"));
    EXPECT_EQ(field->get(fx), "sounds/missing.wav");

    const FieldInfo* kind = TypeRegistry::instance().find("AudioChannel")->field("kind");
    kind->set(fx, "music", ctx);
    EXPECT_EQ(fx.kind, AudioKind::Music);
    EXPECT_EQ(kind->get(fx), "music");
    EXPECT_THROW(kind->set(fx, "loud", ctx), FieldError);
}

TEST_F(AudioTest, PlayOnStartPlaysWhenTheSceneWakesAndSwitchingOffStops) {
    const auto music = clip(w.engine, "music/menu.wav", 5.0f);
    AudioChannel* ch = nullptr;
    {
        // Objects made inside the scope do not wake until it closes, which leaves time to set the
        // clip and playOnStart before they are acted on. The record is therefore empty inside the
        // block and holds one play after it.
        Scene::BuildScope scope(w.scene());
        ch = &channel("Music");
        ch->clip = music;
        ch->playOnStart = true;
        EXPECT_TRUE(audio.plays().empty());
    }
    EXPECT_EQ(audio.plays().size(), 1u);
    EXPECT_TRUE(ch->isPlaying());
    ch->gameObject().setActive(false);
    EXPECT_FALSE(ch->isPlaying());
    ch->gameObject().setActive(true);
    EXPECT_EQ(audio.plays().size(), 1u);  // once per channel, not on every switch
}

// Menus that share a track keep it going from one scene to the next; a
// scene with other music, or none, ends it. Both backends: the device one
// moves the sounding mixer channel, the silent one its record.
TEST(AudioSceneMusic, ASceneLoadKeepsTheTrackTheNextSceneAsksForAgain) {
    for (Audio::Mode mode : {Audio::Mode::Silent, Audio::Mode::Device}) {
        test::World w;
        Audio& audio = w.engine.addSubsystem<Audio>(w.engine, mode);
        // Skips only the device pass; the silent one has already run, each pass with a world of
        // its own.
        if (mode == Audio::Mode::Device && audio.silent()) continue;  // no audio driver here
        const auto menu = clip(w.engine, "music/menu.wav", 5.0f);
        const auto level = clip(w.engine, "music/level.wav", 5.0f);
        auto withMusic = [&](std::shared_ptr<const AudioClip> track, bool loop) {
            return [&w, track, loop](Engine&, const std::string&) {
                auto& m = w.add<AudioChannel>("Music");
                m.kind = AudioKind::Music;
                m.clip = track;
                m.loop = loop;
                m.playOnStart = true;
                // A second channel holding the same clip but not asked to start. The track must
                // carry over to the music channel, and the playing count must stay at one.
                w.add<AudioChannel>("Effects").clip = track;
            };
        };
        w.engine.scenes.setSceneList({"Menu", "SelectLevel", "Level", "Jingle", "Quiet"});
        w.engine.scenes.addCodeScene("Menu", withMusic(menu, true));
        w.engine.scenes.addCodeScene("SelectLevel", withMusic(menu, true));
        w.engine.scenes.addCodeScene("Level", withMusic(level, true));
        w.engine.scenes.addCodeScene("Jingle", withMusic(level, false));
        w.engine.scenes.addCodeScene("Quiet", [](Engine&, const std::string&) {});
        // Looked up afresh on each call, because every load builds a new channel and a pointer
        // kept from the previous scene would be stale.
        auto music = [&] { return w.scene().find("Music")->getComponent<AudioChannel>(); };
        auto load = [&](const std::string& name) {
            // A failed assertion leaves only this lambda, skipping the steps; the test itself
            // carries on.
            ASSERT_TRUE(w.engine.scenes.loadNow(w.engine, name));
            w.step(10);
        };
        const char* device = mode == Audio::Mode::Device ? "device: " : "silent: ";

        load("Menu");
        load("SelectLevel");
        EXPECT_TRUE(music()->isPlaying()) << device << "the new scene's channel carries the menu track";
        EXPECT_EQ(audio.playingCount(), 1) << device;
        if (audio.silent()) {
            EXPECT_EQ(audio.plays().size(), 1u) << "not started again";
        }
        load("SelectLevel");
        EXPECT_TRUE(music()->isPlaying()) << device << "a reload keeps it too";
        load("Level");
        EXPECT_TRUE(music()->isPlaying()) << device;
        EXPECT_EQ(audio.playingCount(), 1) << device << "the menu track stopped for the level's";
        if (audio.silent()) {
            EXPECT_EQ(audio.plays().back().clip, "music/level.wav");
        }
        load("Jingle");
        if (audio.silent()) {
            // Starts so far: the menu track once, kept through two further loads, then the looping
            // level track, then the same level clip without looping. Matching the clip alone is
            // not enough to carry it on; the loop setting must match too.
            EXPECT_EQ(audio.plays().size(), 3u) << "the same clip played once, not looped: a new start";
        }
        load("Level");
        load("Quiet");
        EXPECT_EQ(audio.playingCount(), 0) << device << "a scene without the track ends it";
        load("Menu");
        music()->stop();
        EXPECT_FALSE(music()->isPlaying()) << device << "a stop within a scene is a stop";
    }
}

// The device backend on SDL's dummy driver (the test environment sets it).
TEST(AudioDeviceTest, MixerBackendKeepsOneClipPerChannel) {
    test::World w;
    Audio& audio = w.engine.addSubsystem<Audio>(w.engine, Audio::Mode::Device);
    if (audio.silent()) GTEST_SKIP() << "no audio driver here";
    EXPECT_STREQ(audio.backendName(), "SDL_mixer");
    AudioChannel& fx = w.add<AudioChannel>("Fx");
    AudioChannel& music = w.add<AudioChannel>("Music");
    fx.clip = clip(w.engine, "sounds/a.wav", 2.0f);
    music.clip = clip(w.engine, "music/b.wav", 2.0f);
    music.kind = AudioKind::Music;
    music.loop = true;
    fx.play();
    // Playing twice on one channel still takes one place, so with the music the count is two.
    fx.play();
    music.play();
    EXPECT_EQ(audio.playingCount(), 2);
    EXPECT_TRUE(fx.isPlaying());
    audio.setVolumes(0.5f, 0.25f);
    fx.stop();
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_TRUE(audio.plays().empty());  // a device keeps no record
    // Destroying the object must end its looping clip, which would otherwise never finish. The
    // effect was stopped above, so nothing is left.
    w.scene().destroy(music.gameObject());
    w.step();
    EXPECT_EQ(audio.playingCount(), 0);
}

TEST(AudioClipTest, LoadsAWavAndMeasuresIt) {
    testing::TempFolder dir;
    const auto bytes = wavBytes(0.75f);
    // The stream is a temporary, closed and flushed at the end of this statement, so the file is
    // complete before the cache reads it.
    std::ofstream(dir.file("ok.wav"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
    AssetCache cache(dir.path());
    const auto c = cache.get<AudioClip>("ok.wav");
    EXPECT_EQ(c->format, AudioClip::Format::Wav);
    EXPECT_NEAR(c->length, 0.75f, 1e-3f);
    EXPECT_EQ(c->sampleRate, 8000);
    EXPECT_TRUE(c->valid());
}

TEST(AudioClipTest, BrokenOrMissingFilesAreNamedInTheError) {
    testing::TempFolder dir;
    auto write = [&](const std::string& name, std::vector<std::uint8_t> b) {
        std::ofstream(dir.file(name), std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                              static_cast<std::streamsize>(b.size()));
    };
    auto badFormat = wavBytes(0.1f);
    // Byte 20 is the low byte of the encoding field: 12 bytes of RIFF header, then 8 of the format
    // chunk's tag and size. The rest of the file stays well formed.
    badFormat[20] = 99;  // an unknown sample encoding
    write("format.wav", badFormat);
    write("text.wav", {'h', 'e', 'l', 'l', 'o'});
    write("ogg.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0});
    write("empty.wav", {});
    AssetCache cache(dir.path());
    // The last name is never written, so it covers a missing file; the others exist but cannot be
    // parsed.
    for (const char* name : {"format.wav", "text.wav", "ogg.ogg", "empty.wav", "absent.wav"}) {
        SCOPED_TRACE(name);
        try {
            cache.get<AudioClip>(name);
            ADD_FAILURE() << "loaded a broken sound";
        } catch (const AssetError& e) {
            // The message must contain the file's name, so that whoever reads the error knows
            // which sound to mend.
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace canopy
