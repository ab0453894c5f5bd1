#include "LineWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <regex>
#include <string>

using namespace tolkmaps::service;

namespace {

// A pipe of one page that the test reads only when it chooses to.
class SmallPipe {
public:
    SmallPipe() {
        if (pipe(m_ends) != 0) throw std::runtime_error("cannot make a pipe");
        fcntl(m_ends[1], F_SETPIPE_SZ, 4096);
    }
    ~SmallPipe() {
        close(m_ends[0]);
        close(m_ends[1]);
    }
    int writeEnd() const { return m_ends[1]; }
    // Reads until `text` has come and a line has ended after it, or nothing
    // came for 5 s.
    std::string readUntil(const std::string& text) {
        std::string read;
        pollfd input{m_ends[0], POLLIN, 0};
        char buffer[65536];
        auto done = [&] {
            const size_t found = read.find(text);
            return found != std::string::npos && read.find('\n', found) != std::string::npos;
        };
        while (!done() && poll(&input, 1, 5000) > 0) {
            const ssize_t got = ::read(m_ends[0], buffer, sizeof buffer);
            if (got <= 0) break;
            read.append(buffer, static_cast<size_t>(got));
        }
        return read;
    }

private:
    int m_ends[2];
};

const std::string kLine = std::string(99, 'x') + "\n";
// Far more than the pipe and the queue hold together.
const size_t kLines = 2 * LineWriter::kMostQueuedBytes / 100;

TEST(LineWriterTest, AStalledOutputDropsLinesWithoutStallingWritersAndTheDropsAreReportedOnceItDrains) {
    SmallPipe output;
    LineWriter writer(output.writeEnd());
    for (size_t i = 0; i < kLines; ++i) writer.write(kLine);  // returns although nobody reads

    // Every line arrives whole or is counted by a report; a writer thread
    // that took a batch before the queue filled reports each stall apart.
    const std::regex report("-- ([0-9]+) lines dropped[^\n]*");
    size_t written = 0;
    size_t dropped = 0;
    std::string pending;
    while (written + dropped < kLines) {
        const std::string read = output.readUntil("lines dropped");
        ASSERT_FALSE(read.empty()) << "nothing more after " << written << " lines written and " << dropped
                                   << " dropped";
        pending += read;
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            std::smatch counted;
            if (line + "\n" == kLine) {
                ++written;
            } else if (std::regex_match(line, counted, report)) {
                dropped += std::stoul(counted[1]);
            } else {
                FAIL() << "a line arrived cut or mixed: " << line.substr(0, 120);
            }
        }
    }
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(written + dropped, kLines);

    writer.write("after\n");
    EXPECT_EQ(output.readUntil("after\n"), "after\n") << "a drained output takes lines again";
}

TEST(LineWriterTest, StoppingGivesUpOnAnOutputThatTakesNothing) {
    SmallPipe output;
    {
        LineWriter writer(output.writeEnd());
        for (size_t i = 0; i < kLines; ++i) writer.write(kLine);
    }  // a writer that waited for the output would never get past here
    SUCCEED();
}

}  // namespace
