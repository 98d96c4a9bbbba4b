// The game itself is killed with SIGKILL at random moments of a scripted run that flips the
// settings' switches (each flip saved at once), and its store is then reopened: the file
// passes SQLite's integrity check, nothing is moved aside, progress saved before the runs is
// intact, and every save the trace acknowledged is there. The trace is a FIFO, so the kill
// lands after a chosen number of trace lines, anywhere from before the store opens to the
// middle of a burst of saves. BRAWNLY_CRASH_ROUNDS raises the round count.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSound = "SAVE_IS_PLAY_SOUND";
constexpr const char* kVibration = "SAVE_IS_PLAY_VIBRATION";

int crashRounds() {
    const char* env = std::getenv("BRAWNLY_CRASH_ROUNDS");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 12;
}

// Opens the menu's settings and flips both switches `flips` times, starting from the
// switches as saved (a tap on the hidden one of a pair would fail the script).
std::string switchScript(bool sound, bool vibration, int flips) {
    std::string s = "advance 1\ntap Button_Setup\nadvance 0.5\n";
    for (int i = 0; i < flips; ++i) {
        s += sound ? "tap Button_Sound\n" : "tap Button_Sound_Off\n";
        s += vibration ? "tap Button_Haptic\n" : "tap Button_Haptic_Off\n";
        s += "advance 0.05\n";
        sound = !sound;
        vibration = !vibration;
    }
    return s;
}

// Every complete line read so far from the trace FIFO, plus what is left of a partial one.
struct TraceReader {
    int fd = -1;
    std::string pending;
    std::vector<std::string> lines;

    // Reads what is there; false once the writer has gone and the FIFO is drained.
    bool readSome() {
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            lines.push_back(pending.substr(0, nl));
        }
        return true;
    }
};

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST(SaveKill, EveryAcknowledgedSaveSurvivesTheGameBeingKilledAtRandomMoments) {
    const std::string dir = bw::test::makeTempDir("kill");
    const std::string save = dir + "/save";
    const std::string store = save + "/brawnly.db";
    // Progress of earlier sessions, which the switches' script never touches.
    std::map<std::string, long long> expected = {
        {"SAVE_GOLD", 2147480000}, {"SAVE_HINT", 9}, {"SAVE_CHAPTER", 2}, {"SAVE_ORIGINAL_LEVEL", 31},
        {kSound, 1}, {kVibration, 1}};
    {
        fs::create_directories(save);
        bw::KeyValueStore prepared(save);
        ASSERT_TRUE(prepared.isPersistent());
        for (const auto& [key, value] : expected) prepared.setIntegerForKey(key, static_cast<int>(value));
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int killedAfterASave = 0, killedInFlight = 0;
    for (int round = 1; round <= crashRounds(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string fifo = dir + "/trace-" + std::to_string(round);
        const std::string script = dir + "/run-" + std::to_string(round) + ".script";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::ofstream(script) << switchScript(expected[kSound] != 0, expected[kVibration] != 0, 400);

        TraceReader trace;
        trace.fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(trace.fd, 0);
        const std::string output = dir + "/output-" + std::to_string(round) + ".txt";
        pid_t game = e2e::startGame({"--headless", "--save-dir", save, "--trace", fifo, "--script", script}, output);
        ASSERT_GT(game, 0);
        // The launch writes a few dozen lines, each pair of flips about ten.
        const size_t killAfter = std::uniform_int_distribution<size_t>(0, 400)(random);
        bool open = true;
        while (open && trace.lines.size() < killAfter) {
            pollfd p{trace.fd, POLLIN, 0};
            ASSERT_GT(poll(&p, 1, 20000), 0) << "the game wrote no trace for 20 s";
            open = trace.readSome();
        }
        kill(game, SIGKILL);
        int status = 0;
        waitpid(game, &status, 0);
        while (trace.readSome()) {
            // Drains what the game wrote before it died (the writer is gone: this ends).
        }
        close(trace.fd);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended on its own (status " << status
                                         << "); raise the script's flips";

        // Sets begun but not yet acknowledged (one, or a batch's) may have landed or not,
        // nothing else; a commit acknowledges the oldest set begun for its key.
        int commits = 0;
        std::vector<std::pair<std::string, long long>> inFlight;
        for (const std::string& line : trace.lines) {
            const std::string kind = e2e::field(line, "kind");
            if (kind != "save-begin" && kind != "save-commit") continue;
            const std::string key = e2e::field(line, "key");
            const long long value = std::stoll(e2e::field(line, "value"));
            if (kind == "save-begin") {
                inFlight.emplace_back(key, value);
                continue;
            }
            auto begun = std::find_if(inFlight.begin(), inFlight.end(), [&](const auto& s) { return s.first == key; });
            ASSERT_NE(begun, inFlight.end()) << "a commit without its begin: " << key;
            EXPECT_EQ(begun->second, value) << key;
            inFlight.erase(begun);
            expected[key] = value;
            ++commits;
        }
        if (commits > 0) ++killedAfterASave;
        if (!inFlight.empty()) ++killedInFlight;

        ASSERT_EQ(integrityCheck(store), "ok");
        bw::KeyValueStore reopened(save);
        ASSERT_TRUE(reopened.isPersistent());
        auto landed = [&](const std::string& key, long long saved) {
            return std::any_of(inFlight.begin(), inFlight.end(),
                               [&](const auto& s) { return s.first == key && s.second == saved; });
        };
        for (const auto& [key, value] : inFlight) {
            if (!expected.count(key) && reopened.hasKey(key)) {
                EXPECT_TRUE(landed(key, reopened.getIntegerForKey(key, -1))) << key;
                expected[key] = reopened.getIntegerForKey(key, -1);
            }
        }
        for (auto& [key, value] : expected) {
            const long long saved = reopened.getIntegerForKey(key, -1);
            if (saved != value && landed(key, saved)) {
                value = saved;
                continue;
            }
            EXPECT_EQ(saved, value) << key;
        }
    }
    EXPECT_GT(killedAfterASave, 0) << "no round was killed after a save";
    // How often a kill lands inside a commit is chance; shown to whoever runs it long.
    ::testing::Test::RecordProperty("killed_during_a_save", killedInFlight);
    for (const auto& entry : fs::directory_iterator(save)) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    }
}

}  // namespace
