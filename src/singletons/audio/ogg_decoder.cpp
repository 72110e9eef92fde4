/*
 * Decodes an Ogg Vorbis file held in memory into interleaved 16-bit stereo at a requested rate.
 * The constructor opens the stream through callbacks that read from the byte array, and repeated
 * calls to next then append converted frames until it returns false. Resampling is linear and
 * keeps its position and the last source frame between calls, so the joins between pieces are
 * seamless.
 */
#include "singletons/audio/ogg_decoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

struct OggDecoder::File
{
    OggVorbis_File vf;
};

namespace {

// Decoded floats can overshoot full scale; without the clamp 1.2 would not fit 16 bits, with it
// the result is 32767.
qint16 to_int16(float v)
{
    return qint16(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

OggDecoder::OggDecoder(QByteArray bytes, int out_rate)
    : _bytes(std::move(bytes))
    , _file(std::make_unique<File>())
    , _out_rate(out_rate)
{
    ov_callbacks callbacks;
    callbacks.read_func = [](void *ptr, size_t size, size_t count, void *self) -> size_t {
        auto *d = static_cast<OggDecoder *>(self);
        const qint64 wanted = qint64(size * count);
        const qint64 n = std::min(wanted, qint64(d->_bytes.size()) - d->_read_pos);
        // Zero items tells vorbisfile that the data has ended; the size test also guards the
        // division below.
        if (n <= 0 || size == 0)
            return 0;
        std::memcpy(ptr, d->_bytes.constData() + d->_read_pos, size_t(n));
        d->_read_pos += n;
        return size_t(n) / size;
    };
    callbacks.seek_func = [](void *self, ogg_int64_t offset, int whence) -> int {
        auto *d = static_cast<OggDecoder *>(self);
        const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? d->_read_pos : qint64(d->_bytes.size());
        const qint64 to = base + qint64(offset);
        // A position equal to the size is valid, as vorbisfile seeks to the end to measure the
        // stream. A refused seek leaves the position unchanged.
        if (to < 0 || to > d->_bytes.size())
            return -1;
        d->_read_pos = to;
        return 0;
    };
    callbacks.close_func = nullptr;
    callbacks.tell_func = [](void *self) -> long { return long(static_cast<OggDecoder *>(self)->_read_pos); };
    if (ov_open_callbacks(this, &_file->vf, nullptr, 0, callbacks) != 0) {
        _failed = true;
        return;
    }
    // Set before the checks below, so the destructor clears the opened file even if its format is
    // refused.
    _opened = true;
    const vorbis_info *info = ov_info(&_file->vf, -1);
    _in_rate = info ? int(info->rate) : 0;
    _channels = info ? info->channels : 0;
    if (_in_rate <= 0 || _channels <= 0)
        _failed = true;
}

OggDecoder::~OggDecoder()
{
    if (_opened)
        ov_clear(&_file->vf);
}

// Appends to out and returns whether to call again. The call that returns false at the end may
// still have added frames through flush, so the caller must take them too.
bool OggDecoder::next(std::vector<qint16> &out)
{
    if (_failed || _ended)
        return false;
    float **pcm = nullptr;
    int section = 0;
    const long frames = ov_read_float(&_file->vf, &pcm, 4096, &section);
    if (frames == OV_HOLE)
        return true; // a gap in the data: decoding goes on after it
    if (frames < 0) {
        _failed = true;
        return false;
    }
    if (frames == 0) {
        _ended = true;
        flush(out);
        return false;
    }
    // Vorbis orders three and more channels left, centre, right.
    const float *l = pcm[0];
    const float *r = _channels == 1 ? pcm[0] : _channels == 2 ? pcm[1] : pcm[2];
    resample(l, r, frames, out);
    return true;
}

void OggDecoder::resample(const float *l, const float *r, qint64 frames, std::vector<qint16> &out)
{
    if (_in_rate == _out_rate) {
        out.reserve(out.size() + size_t(frames) * 2);
        for (qint64 i = 0; i < frames; ++i) {
            out.push_back(to_int16(l[i]));
            out.push_back(to_int16(r[i]));
        }
        _consumed += frames;
        return;
    }
    // Source frame i of the stream: the previous piece's last one, or one of this piece.
    const auto at = [&](qint64 i, bool right) {
        // The loop below stops when the following frame is missing, so the next piece may need one
        // frame from before its start, and never an earlier one.
        if (i < _consumed)
            return right ? _prev_r : _prev_l;
        return right ? r[i - _consumed] : l[i - _consumed];
    };
    // Source frames per output frame: 24000 to 48000 gives 0.5, so every second output lies
    // halfway between two source frames.
    const double step = double(_in_rate) / double(_out_rate);
    const qint64 end = _consumed + frames;
    while (qint64(_next_pos) + 1 < end) {
        const qint64 i = qint64(_next_pos);
        const float t = float(_next_pos - double(i));
        out.push_back(to_int16(at(i, false) + (at(i + 1, false) - at(i, false)) * t));
        out.push_back(to_int16(at(i, true) + (at(i + 1, true) - at(i, true)) * t));
        _next_pos += step;
    }
    _prev_l = l[frames - 1];
    _prev_r = r[frames - 1];
    _consumed = end;
}

void OggDecoder::flush(std::vector<qint16> &out)
{
    // The outputs that fall on the stream's last frame.
    if (_in_rate == _out_rate || _consumed == 0)
        return;
    const double step = double(_in_rate) / double(_out_rate);
    // With 4 source frames and a step of 0.5, resample stops at position 3.0; this adds outputs
    // for 3.0 and 3.5, making 8 in all.
    while (qint64(_next_pos) < _consumed) {
        out.push_back(to_int16(_prev_l));
        out.push_back(to_int16(_prev_r));
        _next_pos += step;
    }
}
