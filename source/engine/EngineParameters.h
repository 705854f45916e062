#pragma once

// What the delay engine is told each block: the parameters' raw values, read once by the
// processor (finite and in range), and the host's side of the block.
namespace ferrovane::engine
{
struct ParameterValues
{
    float power = 1.0f;
    float outGain = 0.0f;   // dB
    float timeMode = 0.0f;  // 0 HOST, 1 ms
    float time = 0.0f;      // normalised
    float mix = 0.0f;
    float feedback = 0.0f;
    float stereo = 1.0f;
    float xWide = 0.0f;
    float pingpong = 0.0f;
    float lrOffset = 0.0f;  // ms
    float lofiOn = 0.0f;
    float lofiPlus = 0.0f;
    float lofiAmt = 0.0f;
    float hpf = 0.0f;
    float lpf = 1.0f;
    float duck = 0.0f;
};

struct HostBlock
{
    double tempoBpm = 120.0;     // the tempo the HOST time mode follows
    bool positionKnown = false;  // false: the block says nothing about the transport
    bool playing = false;
    bool offline = false;        // rendering, not playing live
    int inputChannels = 2;       // of the bus layout
    int outputChannels = 2;
};
} // namespace ferrovane::engine
