#include "editor/browser/DetachedLaunch.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/wait.h>
 #include <unistd.h>
 #include <vector>
#endif

namespace ferrovane::launch
{
juce::File findOnPath (const juce::String& name)
{
   #if JUCE_LINUX || JUCE_BSD
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin");

    for (const auto& dir : juce::StringArray::fromTokens (path, ":", {}))
    {
        if (! juce::File::isAbsolutePath (dir))
            continue; // a relative PATH entry would depend on the host's working folder

        const auto candidate = juce::File (dir).getChildFile (name);
        if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }
   #else
    juce::ignoreUnused (name);
   #endif

    return {};
}

bool startDetached (const juce::File& program, const juce::StringArray& arguments)
{
   #if JUCE_LINUX || JUCE_BSD
    if (! program.existsAsFile())
        return false;

    // Everything the children use is made before forking: after fork only calls that are
    // safe in a child of a threaded process remain (fork, execv, write, _exit).
    const auto programPath = program.getFullPathName().toStdString();
    std::vector<std::string> strings { programPath };
    for (const auto& argument : arguments)
        strings.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& s : strings)
        argv.push_back (s.data());
    argv.push_back (nullptr);

    // The program reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2 (report, O_CLOEXEC) != 0)
        return false;

    const pid_t goBetween = ::fork();
    if (goBetween < 0)
    {
        ::close (report[0]);
        ::close (report[1]);
        return false;
    }

    if (goBetween == 0)
    {
        ::close (report[0]);
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::execv (argv[0], argv.data());
            const int error = errno;
            [[maybe_unused]] const auto written = ::write (report[1], &error, sizeof (error));
            ::_exit (127);
        }
        ::_exit (child < 0 ? 1 : 0);
    }

    ::close (report[1]);

    int status = 0;
    while (::waitpid (goBetween, &status, 0) < 0 && errno == EINTR) {}
    const bool forked = WIFEXITED (status) && WEXITSTATUS (status) == 0;

    int error = 0;
    ssize_t got = 0;
    do
        got = ::read (report[0], &error, sizeof (error));
    while (got < 0 && errno == EINTR);
    ::close (report[0]);

    return forked && got == 0;
   #else
    juce::ignoreUnused (program, arguments);
    return false;
   #endif
}
} // namespace ferrovane::launch
