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

    const std::string read = output.readUntil("lines dropped");
    std::smatch report;
    ASSERT_TRUE(std::regex_search(read, report, std::regex("-- ([0-9]+) lines dropped[^\n]*\n$")))
        << read.substr(read.size() > 200 ? read.size() - 200 : 0);
    const size_t dropped = std::stoul(report[1]);
    const size_t written = (read.size() - report.length(0)) / kLine.size();
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(written + dropped, kLines);
    EXPECT_EQ(read.substr(0, kLine.size()), kLine) << "lines arrive whole";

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
