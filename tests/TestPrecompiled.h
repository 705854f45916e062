#pragma once

// Headers every test program includes, compiled once for all of them (see CMakeLists.txt):
// the JUCE modules the plug-in's code uses and GoogleTest. This header changes no test's
// meaning; each test file still includes what it uses itself.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>
