#include "presets/PresetFileReading.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrovane::presets
{
namespace
{
struct Descriptor
{
    explicit Descriptor (int fdToOwn) : fd (fdToOwn) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    const int fd;
};
} // namespace

PresetFileRead readPresetFileBytes (const juce::File& file, juce::MemoryBlock& bytes)
{
    bytes.reset();
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return PresetFileRead::missing;

    struct stat entry {};
    if (::lstat (path.toRawUTF8(), &entry) != 0)
        return PresetFileRead::missing;

    // The type first (following a link), so nothing but a regular file is ever opened.
    struct stat target {};
    if (::stat (path.toRawUTF8(), &target) != 0 || ! S_ISREG (target.st_mode))
        return PresetFileRead::notRegularFile;
    if (target.st_size > maxPresetFileBytes)
        return PresetFileRead::tooLarge;

    // Non-blocking, in case the entry was swapped for a FIFO since; checked again on the
    // descriptor itself.
    const Descriptor descriptor (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (descriptor.fd < 0)
        return PresetFileRead::unreadable;

    struct stat opened {};
    if (::fstat (descriptor.fd, &opened) != 0 || ! S_ISREG (opened.st_mode))
        return PresetFileRead::notRegularFile;
    if (opened.st_size > maxPresetFileBytes)
        return PresetFileRead::tooLarge;

    // Read to the end, never more than the bound: a file may grow while it is read.
    bytes.setSize ((size_t) maxPresetFileBytes + 1);
    size_t total = 0;
    while (total < bytes.getSize())
    {
        const auto n = ::read (descriptor.fd, static_cast<char*> (bytes.getData()) + total, bytes.getSize() - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            bytes.reset();
            return PresetFileRead::unreadable;
        }
        if (n == 0)
            break;
        total += (size_t) n;
    }

    if (total > (size_t) maxPresetFileBytes)
    {
        bytes.reset();
        return PresetFileRead::tooLarge;
    }

    bytes.setSize (total);
    return PresetFileRead::ok;
}

juce::String describePresetFileRead (PresetFileRead result)
{
    switch (result)
    {
        case PresetFileRead::notRegularFile: return "Preset is not a regular file.";
        case PresetFileRead::tooLarge:       return "Preset file is too large.";
        case PresetFileRead::unreadable:     return "Preset file could not be read.";
        case PresetFileRead::ok:
        case PresetFileRead::missing:        break;
    }
    return {};
}
} // namespace ferrovane::presets
