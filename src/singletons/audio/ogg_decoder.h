#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <vector>

// Decodes Ogg Vorbis bytes with libvorbisfile into interleaved 16-bit stereo at the
// mixer's rate, a piece at a time: mono is doubled, other rates are resampled linearly.
// Neither thread-bound nor shared: one decoder, one thread at a time.
class OggDecoder
{
public:
    OggDecoder(QByteArray bytes, int out_rate);
    ~OggDecoder();
    OggDecoder(const OggDecoder &) = delete;
    OggDecoder &operator=(const OggDecoder &) = delete;

    // False when the bytes are not an Ogg Vorbis stream.
    bool opened() const { return _opened; }
    // Appends the next piece to out; false once the stream has ended or broke (failed()).
    bool next(std::vector<qint16> &out);
    bool failed() const { return _failed; }

private:
    struct File;
    void resample(const float *l, const float *r, qint64 frames, std::vector<qint16> &out);
    void flush(std::vector<qint16> &out);

    QByteArray _bytes;
    qint64 _read_pos = 0;
    std::unique_ptr<File> _file;
    bool _opened = false;
    bool _failed = false;
    bool _ended = false;
    int _out_rate;
    int _in_rate = 0;
    int _channels = 0;
    // Resampling: the source position of the next output frame, the source frames
    // before the current piece and the last frame of the previous piece.
    double _next_pos = 0.0;
    qint64 _consumed = 0;
    float _prev_l = 0.0f;
    float _prev_r = 0.0f;
};
