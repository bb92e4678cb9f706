#include "modules/bilevel/link/CBilevelProtocol.h"

namespace bilevel {

namespace {

constexpr modkit::AnswerLength kAnswerLengths[] = {
    {'!', 36}, {'?', 17}, {'B', 18}, {'O', 17}, {'T', 5},  {'d', 31},
    {'e', 33}, {'k', 22}, {'n', 63}, {'t', 31}, {'}', 32},
};

constexpr modkit::ModelByte kModels[] = {
    {CBilevelProtocol::kModelMaple, MORVANE_MAPLE},
    {CBilevelProtocol::kModelMapleST, MORVANE_MAPLEST},
};

modkit::CommonCommandSet::Config MakeConfig() {
    modkit::CommonCommandSet::Config config =
        modkit::morvane::MorvaneCommandSet::MakeConfig(kAnswerLengths, kModels, "55AA");
    config.channelFrameLength = CBilevelProtocol::kChannelFrameLength;
    config.channelSampleSize = CBilevelProtocol::kChannelSampleSize;
    return config;
}

const modkit::CommonCommandSet::Config kConfig = MakeConfig();

}  // namespace

CBilevelProtocol::CBilevelProtocol() : MorvaneCommandSet(kConfig) {}

void CBilevelProtocol::GetSample(modkit::DeviceSample& sample) {
    ReadBilevelSample(sample, kSampleSpare);
}

}  // namespace bilevel
