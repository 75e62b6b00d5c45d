#pragma once

// Tempo, time signature, position and play state, written by the processor before every block
// from the host's play head and read by the kernel on the audio thread.
struct TransportInfo
{
    double bpm = 120.0;
    double timeSigNumerator = 4.0;
    int timeSigDenominator = 4;
    double ppqPosition = 0.0;   // quarter notes at the start of the block
    bool isPlaying = false;
    double timeInSamples = 0.0;
    double ppqLoopStart = 0.0;
    double ppqLoopEnd = 0.0;
};
