#include "engine/render/capture_writer.h"

#include <png.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/platform/atomic_file.h"

namespace canopy {

namespace {
// Pictures kept for reuse: one being filled while one waits is the common case.
constexpr std::size_t kSparesKept = 2;
}  // namespace

bool encodePng(const Picture& picture, std::vector<std::uint8_t>& png, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.bgra.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4) {
        error = "cannot encode the picture: it has no pixels";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    png.resize(size);  // no new memory when `png` held as large a picture before
    // libpng's simplified writer keeps all its state in `image`: safe on any thread.
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, picture.bgra.data(), 0, nullptr)) {
        error = std::string("cannot encode the picture: ") + image.message;
        png.clear();
        return false;
    }
    png.resize(size);
    return true;
}

bool writePngFile(const std::string& file, const Picture& picture, std::string& error) {
    std::vector<std::uint8_t> png;
    return writePngFile(file, picture, png, error);
}

bool writePngFile(const std::string& file, const Picture& picture, std::vector<std::uint8_t>& png, std::string& error) {
    // Encoded in memory, then written like a save: a capture cut short never
    // leaves a torn picture, and a link planted at the name is replaced.
    if (!encodePng(picture, png, error)) return false;
    if (const platform::WriteResult w = platform::writeFileAtomically(file, png); !w) {
        error = w.error;
        return false;
    }
    return true;
}

CaptureWriter::~CaptureWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

Picture CaptureWriter::spare() {
    std::lock_guard lock(mutex_);
    if (spares_.empty()) return {};
    Picture p = std::move(spares_.back());
    spares_.pop_back();
    return p;
}

void CaptureWriter::write(const std::string& file, Picture picture) {
    std::unique_lock lock(mutex_);
    if (!startLocked()) {
        // No thread to be had: the capture is written here, late but whole.
        lock.unlock();
        std::string error;
        const bool ok = writePngFile(file, picture, error);
        lock.lock();
        if (!ok) failures_.push_back("screen capture " + file + ": " + error);
        return;
    }
    auto waiting = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.file == file; });
    if (waiting != queue_.end()) {
        std::swap(waiting->picture, picture);
        if (spares_.size() < kSparesKept) spares_.push_back(std::move(picture));
    } else {
        queue_.push_back({file, std::move(picture)});
    }
    lock.unlock();
    wake_.notify_one();
}

void CaptureWriter::prepare(int width, int height) {
    {
        std::lock_guard lock(mutex_);
        prepareW_ = width, prepareH_ = height;
        startLocked();
    }
    wake_.notify_one();
}

bool CaptureWriter::startLocked() {
    if (thread_.joinable()) return true;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        return false;  // the system gives no more threads
    }
    return true;
}

void CaptureWriter::waitUntilWritten() {
    std::unique_lock lock(mutex_);
    // A picture being made ready counts too (it holds memory once made).
    idle_.wait(lock, [this] { return (queue_.empty() && prepareW_ == 0 && !busy_) || !thread_.joinable(); });
}

std::vector<std::string> CaptureWriter::takeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

void CaptureWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || prepareW_ > 0; });
        if (prepareW_ > 0 && !stopping_) {
            const int w = std::exchange(prepareW_, 0), h = std::exchange(prepareH_, 0);
            busy_ = true;
            lock.unlock();
            Picture ready;
            ready.resize(w, h);  // the memory touched here, not in the frame that captures
            lock.lock();
            busy_ = false;
            std::erase_if(spares_, [&](const Picture& p) { return p.width != w || p.height != h; });
            if (spares_.size() < kSparesKept) spares_.push_back(std::move(ready));
            if (queue_.empty() && prepareW_ == 0) idle_.notify_all();
            continue;
        }
        if (queue_.empty()) break;  // stopping, and nothing is left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        std::string error;
        const bool ok = writePngFile(job.file, job.picture, png_, error);
        lock.lock();
        busy_ = false;
        if (!ok) failures_.push_back("screen capture " + job.file + ": " + error);
        if (spares_.size() < kSparesKept) spares_.push_back(std::move(job.picture));
        if (queue_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace canopy
