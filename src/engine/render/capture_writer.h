#pragma once
// Screen captures written as PNG files on a thread of the renderer's own, so
// that the frame asking for one pays only for copying its pixels: encoding a
// 1280x720 picture takes longer than a whole frame at 120 Hz.
//
// A capture waiting for its turn is replaced by a newer one of the same file
// (the file would hold the newer picture a moment later anyway); every other
// capture is written, in the order asked, and those still waiting when the
// writer stops are written before it stops. Failures are kept for the game's
// thread to log (the log is the game thread's).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace canopy {

// A drawn picture: rows top to bottom, no padding, four bytes a pixel in the
// order blue, green, red, alpha.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bgra;

    void resize(int w, int h) {
        width = w, height = h;
        bgra.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    }
};

// The picture as PNG bytes; false with `error` set when it cannot be encoded.
bool encodePng(const Picture& picture, std::vector<std::uint8_t>& png, std::string& error);
// Encodes the picture and replaces `file` with it whole (see writeFileAtomically).
bool writePngFile(const std::string& file, const Picture& picture, std::string& error);
// The same, encoding into `png` (its memory reused from one picture to the next).
bool writePngFile(const std::string& file, const Picture& picture, std::vector<std::uint8_t>& png, std::string& error);

class CaptureWriter {
public:
    CaptureWriter() = default;
    CaptureWriter(const CaptureWriter&) = delete;
    CaptureWriter& operator=(const CaptureWriter&) = delete;
    // Writes everything still queued, then stops the thread.
    ~CaptureWriter();

    // A picture to fill for the next capture, reusing the memory of one
    // already written where there is one.
    Picture spare();
    // Makes a picture of this size ready on the writer's thread, so that the
    // first capture of a game drawn at that size pays nothing for new memory.
    void prepare(int width, int height);
    // Queues `picture` to be written to `file`.
    void write(const std::string& file, Picture picture);
    // Waits until everything queued so far is written and any picture
    // asked for by prepare() is ready.
    void waitUntilWritten();
    // Failures since the last call, each "screen capture FILE: PROBLEM".
    std::vector<std::string> takeFailures();

private:
    struct Job {
        std::string file;
        Picture picture;
    };
    void run();
    // Starts the thread if it is not running; false if none can be had.
    bool startLocked();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    std::vector<Picture> spares_;
    std::vector<std::string> failures_;
    std::vector<std::uint8_t> png_;  // the writer thread's, kept so each capture does not map new memory
    int prepareW_ = 0, prepareH_ = 0;  // a picture to make ready, if not 0
    bool busy_ = false, stopping_ = false;
    std::thread thread_;  // started by the first capture
};

}  // namespace canopy
