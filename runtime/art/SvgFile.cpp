#include "art/SvgFile.h"

#include <gio/gio.h>

#include "system/DebugLog.h"

namespace rt {

SvgFile::SvgFile(std::filesystem::path path, std::string label, Rect viewBox)
    : path_(std::move(path)), label_(std::move(label)), viewBox_(viewBox) {}

SvgFile::~SvgFile() {
    if (handle_) g_object_unref(handle_);
}

RsvgHandle* SvgFile::handle() const {
    if (tried_) return handle_;
    tried_ = true;
    // The file's own folder is the base for images it links to.
    GInputStream* in = g_memory_input_stream_new_from_data(
        text_.data(), static_cast<gssize>(text_.size()), nullptr);
    GFile* base = g_file_new_for_path(path_.c_str());
    GError* error = nullptr;
    handle_ = rsvg_handle_new_from_stream_sync(in, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(base);
    g_object_unref(in);
    if (!handle_) {
        DebugLog::warn("art: " + label_ +
                       ": librsvg cannot read it: " + (error ? error->message : "unknown error"));
    } else {
        rsvg_handle_set_dpi(handle_, 96);
    }
    if (error) g_error_free(error);
    return handle_;
}

}  // namespace rt
