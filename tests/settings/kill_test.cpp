// A process killed at any moment leaves a store that opens and holds, for every key, what the
// process wrote in some whole frame: the frames up to the one the store says it reached, and
// no part of a later one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "churn.h"
#include "platform/core/log.h"
#include "platform/settings/settings.h"
#include "temp_dir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr int kKills = 60;
constexpr uint32_t kWorkloadSeed = 20240611;

// A running settings_kill_child with its stdout on a pipe.
class Child {
  public:
    explicit Child(const fs::path& store) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            std::string seed = std::to_string(kWorkloadSeed);
            execl(SETTINGS_KILL_CHILD, SETTINGS_KILL_CHILD, store.c_str(), seed.c_str(), nullptr);
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }

    // Reads until some whole line starts with prefix (or the pipe ends). Any line, not the last
    // one: on a loaded machine "open" and the first "flushed" can arrive in one read.
    void waitFor(std::string_view prefix) {
        char buf[4096];
        auto seen = [&] {
            for (auto& l : lines())
                if (l.starts_with(prefix)) return true;
            return false;
        };
        while (!seen()) {
            ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return;
            text_.append(buf, size_t(n));
        }
    }
    // Kills it and reads what it printed. Returns the wait status.
    int killNow() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        char buf[4096];
        ssize_t n;
        while ((n = read(out_, buf, sizeof buf)) > 0)
            text_.append(buf, size_t(n));
        return status;
    }
    // Whole lines printed so far.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t nl; (nl = text_.find('\n', start)) != std::string::npos; start = nl + 1)
            out.push_back(text_.substr(start, nl - start));
        return out;
    }
    // The last frame it reported as flushed, or -1.
    int lastFlushed() const {
        int frame = -1;
        for (auto& l : lines())
            if (l.starts_with("flushed ")) frame = std::stoi(l.substr(8));
        return frame;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string text_;
};

// The first key on which two dumps differ, for a readable failure.
std::string firstDifference(const nlohmann::json& got, const nlohmann::json& want) {
    for (auto& [k, v] : want.items())
        if (!got.contains(k) || got[k] != v)
            return k + ": stored " + (got.contains(k) ? got[k].dump() : "nothing") + ", expected " +
                   v.dump();
    for (auto& [k, v] : got.items())
        if (!want.contains(k)) return k + ": stored " + v.dump() + ", expected nothing";
    return "";
}

TEST(SettingsKill, KilledWriterAlwaysLeavesWholeFrames) {
    settings_test::TempDir dir;
    const fs::path store = dir / "settings.sqlite";
    // The same workload replayed into memory: what the file must hold after frame `modelFrame`.
    auto model = Settings::openInMemory();
    int modelFrame = 0;
    const unsigned timingSeed = std::random_device{}();
    SCOPED_TRACE("timing seed " + std::to_string(timingSeed));
    std::mt19937 rng(timingSeed);
    int roundsThatWrote = 0;

    for (int round = 0; round < kKills; ++round) {
        Child child(store);
        // Some kills land while the child opens (and recovers) the store, most while it writes.
        if (round % 6 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        } else {
            child.waitFor("open ");
            // On a loaded machine a child may barely start in the time given; the first flush
            // makes sure each of these rounds is killed while it writes.
            child.waitFor("flushed ");
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
        }
        int status = child.killNow();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the child ended by itself, status " << status;

        log::Capture log;
        auto s = Settings::open(store);
        ASSERT_TRUE(s->persistent()) << log.text();
        ASSERT_EQ(log.text(), "") << "round " << round;
        const int frame = s->getInt(churn::kFrameKey, 0);
        ASSERT_GE(frame, modelFrame) << "round " << round << ": committed frames went missing";
        ASSERT_GE(frame, child.lastFlushed()) << "round " << round << ": a flushed frame is lost";
        if (frame > modelFrame) ++roundsThatWrote;

        const auto stored = s->dump();
        for (auto& [key, value] : stored.items()) {
            if (!value.is_string()) continue;
            EXPECT_EQ(churn::checkText(key, value.get<std::string>()), "") << "round " << round;
        }
        for (; modelFrame < frame; ++modelFrame)
            churn::applyFrame(*model, kWorkloadSeed, modelFrame + 1);
        ASSERT_EQ(firstDifference(stored, model->dump()), "")
            << "round " << round << ", store at frame " << frame;
    }
    for (auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    // The test means something only if the children got far enough to be killed mid-write.
    EXPECT_GT(roundsThatWrote, kKills / 2);
    EXPECT_GT(modelFrame, 10 * churn::kClearEvery / 4);
    std::printf("%d kills, %d frames in the store at the end\n", kKills, modelFrame);
}

}  // namespace
}  // namespace engine
