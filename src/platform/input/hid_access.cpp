/*
 * Lists HID devices and opens them through SDL's hidapi, behind the HidBackend and HidDevice
 * interfaces. Enumerate records the attributes of each path it finds, and Open accepts only
 * recorded paths, so a listing has to come first. An opened device does its reads, writes and
 * feature reports through its SDL handle, but takes its capabilities from the report descriptor in
 * sysfs.
 */
#include "platform/input/hid_access.h"

#include "platform/input/hid_report_descriptor.h"
#include "platform/input/hid_sysfs.h"

#include <SDL.h>
#include <SDL_hidapi.h>

#include <map>
#include <mutex>

namespace plat::input {
namespace {

// SDL allocates the converted text, so it is copied and then freed here. Null input or a failed
// conversion gives an empty string.
std::string WideToUtf8String(const wchar_t* text) {
    std::string out;
    if (text == nullptr) return out;
    char* utf8 = SDL_iconv_wchar_utf8(text);
    if (utf8 != nullptr) out = utf8;
    SDL_free(utf8);
    return out;
}

// Owns the SDL handle and closes it on destruction. Copying is disabled because two copies would
// close the same handle twice.
class SdlHidDevice final : public HidDevice {
public:
    SdlHidDevice(SDL_hid_device* device, std::string path, HidAttributes attributes)
        : device_(device), path_(std::move(path)), attributes_(attributes) {}
    ~SdlHidDevice() override { SDL_hid_close(device_); }
    SdlHidDevice(const SdlHidDevice&) = delete;
    SdlHidDevice& operator=(const SdlHidDevice&) = delete;

    HidAttributes Attributes() const override { return attributes_; }

    bool Caps(HidCaps& out) const override {
        // A HID report descriptor is at most 4096 bytes.
        const std::vector<uint8_t> descriptor = ReadSmallFile(HidrawSysfsFolder(path_) / "report_descriptor", 4096);
        // False both when the descriptor could not be read and when it does not parse. It is read
        // again on each call.
        return !descriptor.empty() && ParseHidReportDescriptor(descriptor, out);
    }

    HidStrings Strings() const override {
        HidStrings strings;
        // One element more than the 128 passed as the limit. Each string is fetched on its own, so
        // a failed one stays empty without losing the others.
        wchar_t buffer[129];
        if (SDL_hid_get_manufacturer_string(device_, buffer, 128) == 0) strings.manufacturer = WideToUtf8String(buffer);
        if (SDL_hid_get_product_string(device_, buffer, 128) == 0) strings.product = WideToUtf8String(buffer);
        if (SDL_hid_get_serial_number_string(device_, buffer, 128) == 0) strings.serial = WideToUtf8String(buffer);
        return strings;
    }

    int Read(std::span<uint8_t> out, int timeoutMs) override {
        // The result is passed on as it is: the byte count, 0 when the time runs out, or a
        // negative value on error.
        return SDL_hid_read_timeout(device_, out.data(), out.size(), timeoutMs);
    }

    bool GetFeature(std::span<uint8_t> report) override {
        // hidapi takes the report ID from the first byte, so the caller sets report[0] beforehand
        // and an empty span is refused.
        return !report.empty() && SDL_hid_get_feature_report(device_, report.data(), report.size()) > 0;
    }

    bool SetFeature(std::span<const uint8_t> report) override {
        return !report.empty() && SDL_hid_send_feature_report(device_, report.data(), report.size()) >= 0;
    }

    bool Write(std::span<const uint8_t> report) override {
        return !report.empty() && SDL_hid_write(device_, report.data(), report.size()) >= 0;
    }

private:
    SDL_hid_device* device_;
    std::string path_;
    HidAttributes attributes_;
};

class SdlHidBackendImpl final : public HidBackend {
public:
    void Enumerate(std::vector<std::string>& paths) override {
        paths.clear();
        std::lock_guard lock(mutex_);
        SDL_hid_device_info* list = SDL_hid_enumerate(0, 0);
        for (SDL_hid_device_info* info = list; info != nullptr; info = info->next) {
            if (info->path == nullptr) continue;
            paths.emplace_back(info->path);
            // Entries are added or overwritten but not removed, so a path listed once remains
            // known to Open after its device has gone.
            attributes_[info->path] = HidAttributes{info->vendor_id, info->product_id, info->release_number};
        }
        // The list owns the path strings, so it is freed only after they have been copied.
        SDL_hid_free_enumeration(list);
    }

    std::shared_ptr<HidDevice> Open(const std::string& path) override {
        HidAttributes attributes;
        {
            // The lock covers just the lookup. The attributes are copied out so that the slower
            // sysfs read and device open do not block other threads.
            std::lock_guard lock(mutex_);
            const auto it = attributes_.find(path);
            if (it == attributes_.end()) return nullptr;
            attributes = it->second;
        }
        // A release number of 0 is replaced by the one from sysfs. Only the local copy changes, so
        // the next Open of this path looks it up again.
        if (attributes.versionNumber == 0) attributes.versionNumber = VersionFromSysfs(HidrawSysfsFolder(path));
        SDL_hid_device* device = SDL_hid_open_path(path.c_str(), 0);
        if (device == nullptr) return nullptr;
        return std::make_shared<SdlHidDevice>(device, path, attributes);
    }

private:
    std::mutex mutex_;
    std::map<std::string, HidAttributes> attributes_;
};

}  // namespace

HidBackend& SdlHidBackend() {
    // Never destroyed: the pad driver's threads use it until the process ends.
    static SdlHidBackendImpl* backend = new SdlHidBackendImpl;
    return *backend;
}

}  // namespace plat::input
