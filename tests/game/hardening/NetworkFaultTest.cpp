// Every way a data server can fail, for one file and for all nine at once: the launch
// still reaches the first scene within the launch bound, a line names each failed file,
// and the tables are exactly those of the bundled data.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cjson/cJSON.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>

#include "data/DataFiles.h"
#include "data/DataManager.h"
#include "data/NetworkManager.h"
#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/scene/Scene.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

namespace {

using namespace std::chrono_literals;
using Server = bw::test::LoopbackServer;
using bw::test::closedPort;

// The order is shared with the names in faultName(), and everyFault() counts from 0 to
// StallAfterHeaders. A new fault therefore goes before that last value, with its name at the same
// place in the list.
enum class Fault {
    Refused, NotFound, ServerError, Reset, Truncated, Garbage, Html, Empty, EmptyObject, EmptyArray, NulByte,
    HugeWithLength, HugeWithoutLength, GzipBomb, SlowDrip, RedirectLoop, RedirectToFile, RedirectToFtp,
    NeverAnswers, StallAfterHeaders,
};

// Pieces of the log lines, searched for as plain text right after the file name, so they must
// match the logged wording exactly. The test also compares these pointers by identity.
constexpr const char* kUnusable = "was downloaded but is unusable";
constexpr const char* kNotDownloaded = "could not be downloaded";
constexpr const char* kTooLate = "did not arrive within";

// What the line for a failed file says: fetching failed, the file came but cannot be used,
// or it did not come in time.
const char* reasonFor(Fault f) {
    // The first group arrives complete with status 200, so only its content can be rejected. The
    // second keeps the connection open past the launch bound. The rest, such as error statuses,
    // broken transfers, oversized bodies and bad redirects, count as failed downloads.
    switch (f) {
        case Fault::Garbage:
        case Fault::Html:
        case Fault::Empty:
        case Fault::EmptyObject:
        case Fault::EmptyArray:
        case Fault::NulByte:
            return kUnusable;
        case Fault::SlowDrip:
        case Fault::NeverAnswers:
        case Fault::StallAfterHeaders:
            return kTooLate;
        default:
            return kNotDownloaded;
    }
}

const char* faultName(Fault f) {
    static const char* names[] = {"Refused", "NotFound", "ServerError", "Reset", "Truncated", "Garbage", "Html",
                                  "Empty", "EmptyObject", "EmptyArray", "NulByte", "HugeWithLength",
                                  "HugeWithoutLength", "GzipBomb", "SlowDrip", "RedirectLoop", "RedirectToFile",
                                  "RedirectToFtp", "NeverAnswers", "StallAfterHeaders"};
    // The value is used directly as an index, so a missing or misplaced name would label the wrong
    // case or read past the array.
    return names[static_cast<int>(f)];
}

constexpr size_t kHuge = 200u << 20;
constexpr double kLaunchBound = 1.0;

std::string bundled(const std::string& name) {
    // A file that cannot be read gives an empty string here instead of an error.
    return bw::readFile(std::string(BRAWNLY_SOURCE_DIR) + "/data/brawnly/" + name + ".json").value_or("");
}

// Each line in `extra` must bring its own line end, because the blank line that closes the headers
// follows directly. Connection: close lets a body without a length end when the connection does.
std::string head(int status, const std::string& extra = "") {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n" + extra + "\r\n";
}

std::string reply(int status, const std::string& body, const std::string& extra = "") {
    // The length is that of the bytes sent, so for a compressed body it is the compressed size.
    return head(status, extra + "Content-Length: " + std::to_string(body.size()) + "\r\n") + body;
}

// 200 MB of zeros, gzip-compressed (about 200 KB).
const std::string& gzipBomb() {
    // Built on first use and then shared by every later request. The language makes the
    // initialisation of a local static wait for one thread, so simultaneous requests do not build
    // it twice.
    static const std::string bomb = [] {
        z_stream z{};
        // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own, which
        // is what the Content-Encoding header of the reply promises.
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
        std::string zeros(1 << 20, '\0'), out;
        char buffer[1 << 16];
        for (size_t done = 0; done < kHuge; done += zeros.size()) {
            z.next_in = reinterpret_cast<Bytef*>(zeros.data());
            z.avail_in = static_cast<uInt>(zeros.size());
            // The same 1 MiB block is fed 200 times. Only the last round, with 199 MiB done, asks
            // zlib to finish and write the gzip trailer.
            const int flush = done + zeros.size() >= kHuge ? Z_FINISH : Z_NO_FLUSH;
            // A completely filled buffer means more output may be waiting, so deflate runs again
            // until it leaves room to spare. Moving on earlier would overwrite input zlib has not
            // yet consumed.
            do {
                z.next_out = reinterpret_cast<Bytef*>(buffer);
                z.avail_out = sizeof buffer;
                deflate(&z, flush);
                out.append(buffer, sizeof buffer - z.avail_out);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        return out;
    }();
    return bomb;
}

// Answers a faulty file as `fault` says; serves the bundled copy of every other file.
class FaultyDataServer {
public:
    // Names in `faulty` carry neither path nor .json. The dead port is chosen before the routes
    // are installed, because a request may be answered from then on.
    FaultyDataServer(Fault fault, std::set<std::string> faulty) : fault_(fault), faulty_(std::move(faulty)) {
        deadPort_ = closedPort();
        server_.setRawRoutes([this](const std::string& path, int fd) { return answer(path, fd); });
    }
    // Wakes handlers still sitting in waitForRelease(), so that stopping the server does not have
    // to sit out their 30 s.
    ~FaultyDataServer() { server_.release(); }
    std::string base() const { return server_.url(""); }
    void release() { server_.release(); }

private:
    Server::RawEnd answer(const std::string& path, int fd) {
        const std::string prefix = "/brawnly/", suffix = ".json";
        // The length check keeps the subtraction below from wrapping around and rejects an empty
        // name. "/brawnly/level.json" has 19 characters, and taking off 9 and 5 leaves the five of
        // "level".
        if (path.rfind(prefix, 0) != 0 || path.size() <= prefix.size() + suffix.size()) return Server::RawEnd::NotMine;
        const std::string name = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
        auto send = [fd](const std::string& bytes) { return Server::sendBytes(fd, bytes); };
        if (!faulty_.count(name)) {
            send(reply(200, bundled(name)));
            return Server::RawEnd::Close;
        }
        switch (fault_) {
            case Fault::Refused:
                // A connection refused for this file alone: sent to a port nothing listens on.
                send(reply(302, "", "Location: http://127.0.0.1:" + std::to_string(deadPort_) + path + "\r\n"));
                break;
            case Fault::NotFound: send(reply(404, "no such file")); break;
            case Fault::ServerError: send(reply(500, "internal error")); break;
            case Fault::Reset: return Server::RawEnd::Reset;
            // Promises 5000 bytes, sends at most 40 of the body and closes, so the client can tell
            // that the transfer was cut short.
            case Fault::Truncated: send(head(200, "Content-Length: 5000\r\n") + bundled(name).substr(0, 40)); break;
            case Fault::Garbage: send(reply(200, "\x89PNG\r\n\x1a\n[{\"filename\": broken \xff\xfe")); break;
            case Fault::Html: send(reply(200, "<html><body><h1>502 Bad Gateway</h1></body></html>")); break;
            case Fault::Empty: send(reply(200, "")); break;
            case Fault::EmptyObject: send(reply(200, "{}")); break;
            case Fault::EmptyArray: send(reply(200, "[]")); break;
            case Fault::NulByte: {
                std::string body = bundled(name);
                // The zero byte is counted in the Content-Length, so the transfer itself is
                // complete. A parser that takes the text as a C string would see only the first
                // half.
                body.insert(body.size() / 2, 1, '\0');
                send(reply(200, body));
                break;
            }
            case Fault::HugeWithLength:
            case Fault::HugeWithoutLength: {
                // With a length the client can refuse on the headers alone; without one it has to
                // count what arrives.
                std::string start = fault_ == Fault::HugeWithLength
                                        ? head(200, "Content-Length: " + std::to_string(kHuge) + "\r\n")
                                        : head(200);
                if (!send(start + "[")) break;
                const std::string chunk(1 << 16, ' ');
                // `sent` starts at 1 for the bracket already sent. The loop has no body: a failed
                // send ends it, which is how the handler gets away once the client hangs up.
                for (size_t sent = 1; sent < kHuge && send(chunk); sent += chunk.size()) {
                }
                break;
            }
            case Fault::GzipBomb:
                // The announced length is the small compressed size, so a limit checked against
                // the headers alone would let this through. The real size shows only while
                // unpacking.
                send(reply(200, gzipBomb(), "Content-Encoding: gzip\r\nContent-Type: application/json\r\n"));
                break;
            case Fault::SlowDrip: {
                const std::string body = bundled(name);
                if (!send(head(200, "Content-Length: " + std::to_string(body.size()) + "\r\n"))) break;
                // One byte every 50 ms is 20 bytes a second, so any longer body outlasts the 1 s
                // launch bound although data never stops arriving for long. A release ends the
                // loop between two bytes.
                for (size_t i = 0; i < body.size() && !server_.waitForRelease(50ms); ++i) {
                    if (!send(body.substr(i, 1))) break;
                }
                break;
            }
            // The target is the requested path itself, so each redirect followed leads to the same
            // answer until the client gives up.
            case Fault::RedirectLoop: send(reply(302, "", "Location: " + path + "\r\n")); break;
            case Fault::RedirectToFile:
                // `path` starts with /brawnly/, so this points at the real bundled file. A client
                // that followed it would load good tables, and only the missing failure line would
                // give it away.
                send(reply(302, "", "Location: file://" + std::string(BRAWNLY_SOURCE_DIR) + "/data" + path + "\r\n"));
                break;
            case Fault::RedirectToFtp: send(reply(302, "", "Location: ftp://127.0.0.1" + path + "\r\n")); break;
            // Not a single byte is sent. The 30 s are only an upper limit, as the test releases
            // the server once its launch loop is over.
            case Fault::NeverAnswers: server_.waitForRelease(30s); break;
            case Fault::StallAfterHeaders:
                // The headers and one byte arrive, so the connection looks healthy while the
                // remaining 99,999 bytes never come.
                send(head(200, "Content-Length: 100000\r\n") + "[");
                server_.waitForRelease(30s);
                break;
        }
        return Server::RawEnd::Close;
    }

    // The handler reads these three members without a lock. That holds because they are set before
    // the routes are installed and not changed afterwards.
    Fault fault_;
    std::set<std::string> faulty_;
    int deadPort_ = 0;
    Server server_;  // last: stopped first
};

// Every table of the DataManager as text, to compare whole states. The candidate lists
// may be left out: an empty candidate file is a valid answer.
std::string tables(bool withCandidates = true) {
    const DataManager& d = *DataManager::getInstance();
    std::ostringstream o;
    o << d.timeStartNotice << ' ' << d.timeContinue << ' ' << d.timeNoThanksContinue << ' ' << d.timeNoThanksComplete
      << ' ' << d.adBonusInGame << ' ' << d.coinShare << ' ' << d.basicHint << ' ' << d.timeHintAlarm << ' '
      << d.playableLevel << ' ' << d.playableBg << ' ' << d.clearCoinRate << ' ' << d.costumeCoin << '\n';
    for (const auto& s : d.charAniFiles) o << s << ',';
    for (const auto& a : d.aniSets) o << a.goBtn1 << a.backBtn1 << a.goBtn2 << a.backBtn2 << a.goBtn3 << a.backBtn3
                                      << a.goBtn4 << a.backBtn4 << ',';
    for (const auto& l : d.levels) {
        for (int i = 0; i < LevelRow::kFieldCount; ++i) o << l.field(i) << ' ';
    }
    for (const auto& s : d.levelTrivia) o << s << ',';
    // The pattern tables run in parallel: one index picks the note count, the answers and the
    // hidden marks of the same pattern.
    for (size_t i = 0; i < d.patternNoteNum.size(); ++i) {
        o << d.patternNoteNum[i];
        for (int k = 0; k < DataManager::kPatternLength; ++k) o << d.patternAnswer[i][k] << d.patternHide[i][k];
    }
    for (size_t m = 0; m < d.memberTexts.size(); ++m) {
        for (const auto& s : d.memberTexts[m]) o << s << ',';
        o << d.memberPosing[m] << d.memberFaceType[m] << d.memberBodyType[m];
    }
    for (size_t c = 0; c < DataManager::kChapterCount; ++c) {
        o << d.chapterLevelCount[c] << d.chapterMuscleUpCount[c] << d.chapterTexts[c][0] << d.chapterTexts[c][1]
          << d.chapterPhoto[c] << d.chapterGymGroup[c] << d.chapterRateA[c] << d.chapterRateB[c];
        for (int m = 0; m < DataManager::kMuscleCount; ++m) o << d.chapterBasicTier[c][m] << d.chapterGoalTier[c][m];
    }
    if (withCandidates) {
        for (const auto* lists : {&d.memberCandidatesA, &d.memberCandidatesB}) {
            for (const auto& list : *lists) {
                for (int v : list) o << v << ' ';
                // Closes each list, so that one list of two numbers and two lists of one number
                // give different text.
                o << ';';
            }
        }
    }
    return o.str();
}

struct FaultCase {
    Fault fault;
    // False breaks only the level file, which shows that the other eight still load from the
    // server beside it.
    bool allNine;
};

class NetworkFaultTest : public bw::test::WorldTest, public ::testing::WithParamInterface<FaultCase> {};

// The expected tables are built first by parsing the bundled files directly. Then the DataManager
// is thrown away and a real launch runs against the faulty server, and its time, scene, log lines
// and tables are checked.
TEST_P(NetworkFaultTest, LaunchReachesTheFirstSceneOnTheBundledTablesWithALineNamingTheFile) {
    const FaultCase c = GetParam();
    std::set<std::string> faulty;
    for (const DataFile& file : dataFiles()) {
        if (c.allNine || std::string(file.name) == "level") faulty.insert(file.name);
    }
    // The bundled tables, as a first launch from the bundled copies gives them.
    for (const DataFile& file : dataFiles()) {
        bw::LogCapture quiet;
        cJSON* root = cJSON_Parse(bundled(file.name).c_str());
        // A bundled file that does not parse stops the test here, before it could turn into a
        // wrong expectation.
        ASSERT_TRUE(DataManager::getInstance()->parseDataFile(file.name, root)) << file.name;
        cJSON_Delete(root);
    }
    // An empty candidate list is a valid answer, so those two tables may differ then.
    const bool candidatesMayDiffer = c.fault == Fault::EmptyArray && c.allNine;
    const std::string expected = tables(!candidatesMayDiffer);
    // Without this the tables just parsed would still be in memory, and the comparison at the end
    // would pass even if the launch loaded nothing.
    DataManager::destroyInstance();

    FaultyDataServer server(c.fault, faulty);
    // The address and the bound are set before the NetworkManager is initialised and the requests
    // go out.
    bw::settings().dataUrl = server.base();
    bw::settings().launchTimeoutSeconds = kLaunchBound;
    bw::LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    NetworkManager* network = NetworkManager::getInstance()->init();
    for (const DataFile& file : dataFiles()) network->getJson(NetworkManager::dataUrl(file.name));
    // The frame limit turns a launch that never finishes into a failed assertion below instead of
    // an endless loop.
    for (int i = 0; i < 1200 && !network->isSceneStarted(); ++i) runFrames(1);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // Comes only after the loop and the time measurement: an earlier release would end the stalls
    // under test, and its own duration is no part of the launch.
    server.release();

    ASSERT_TRUE(network->isSceneStarted());
    bw::Scene* scene = bw::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->getName(), "DataError");
    // The bound plus generous room for a sanitizer build on a loaded two-core machine, where
    // even a refused connection takes some 4 s to reach the scene; a server that holds the
    // launch hostage would take the retry chain's minute or forever.
    EXPECT_LT(took.count(), kLaunchBound + 12.0);
    for (const std::string& name : faulty) {
        // With every file answering an empty array, these two are accepted as they are, so no
        // failure line is due for them.
        if (candidatesMayDiffer && (name == "member_a" || name == "member_b")) continue;
        // A file whose retries outlast the bound on a slow machine is read as too late
        // instead; never for the other reason.
        const std::string file = name + ".json ";
        const char* reason = reasonFor(c.fault);
        EXPECT_TRUE(log.contains(file + reason) || log.contains(file + kTooLate)) << name << ": no line says it " << reason;
        // kTooLate is missing here because it is tolerated for every fault. For a fault that is
        // itself a timeout, both of these count as wrong.
        for (const char* wrong : {kUnusable, kNotDownloaded}) {
            // Comparing pointers is enough, as reasonFor() returns one of these same constants.
            if (wrong != reason) {
                EXPECT_FALSE(log.contains(file + wrong)) << name << ": a line says it " << wrong;
            }
        }
    }
    // Files that did arrive were served from the bundled copies, so the whole state must match,
    // whether one file failed or all nine.
    EXPECT_EQ(tables(!candidatesMayDiffer), expected);
}

std::vector<FaultCase> everyFault() {
    std::vector<FaultCase> cases;
    // Twenty faults, each with one file and with all nine, make 40 cases.
    for (int f = 0; f <= static_cast<int>(Fault::StallAfterHeaders); ++f) {
        for (bool all : {false, true}) cases.push_back({static_cast<Fault>(f), all});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, NetworkFaultTest, ::testing::ValuesIn(everyFault()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             // Gives names such as Truncated_OneFile. GoogleTest requires them to
                             // be unique and made of letters, digits and underscores.
                             return std::string(faultName(info.param.fault)) + (info.param.allNine ? "_AllNine" : "_OneFile");
                         });

}  // namespace
