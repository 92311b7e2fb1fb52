/*
 * Manages the buffer and header of a binary stream, hands its bytes to the file, and frames
 * versioned blocks in it. Writes are plain copies while _capacity covers them; otherwise they pass
 * through MakeRoom, which refuses them, or enlarges the buffer and puts in the header as needed.
 * That fixes the version, so SetVersion has to come before the first write. Reading begins in
 * StartReading, which takes the same header off the front.
 */
#include "gorvik/platform/io/KEPMathStream.h"

#include <algorithm>
#include <cstdint>

// Both are copied as raw memory, 24 and 96 bytes, so padding or another member would change the
// stored layout.
static_assert(sizeof(KEPMathPoint) == 3 * sizeof(double) && sizeof(KEPMathTransformation) == 12 * sizeof(double));

bool KEPMathStreamImpl::SetVersion(int version)
{
    if (!_isFixed)
        _version = version;
    return !_isFixed;
}

void KEPMathStreamImpl::BootSingleVersion()
{
    if (_version == UnbootedVersion)
        SetVersion(CurrentVersion);
}

KEPMathStream::KEPMathStream(std::span<const unsigned char> bytes)
{
    StartReading(bytes);
}

KEPMathStream::KEPMathStream(const KEPUnicodeString& path, KEPZOLStreamType type)
{
    if (type == eKEPWriteStream) {
        _file = std::make_unique<KEPOutputFile>(path);
        _failed = _file->HasFailed();
        return;
    }
    // The header tells a stream from another file before the rest is loaded, however large that file is.
    const auto isStreamHeader = [](std::string_view header) {
        std::uint32_t magic = 0;
        std::memcpy(&magic, header.data(), sizeof magic);
        return magic == Magic;
    };
    const KEPStatus read =
        type == eKEPReadStream ? KEPReadFile(path, _fileContent, SIZE_MAX, HeaderSize, isStreamHeader) : E_FAIL;
    _failed = KEPFailed(read);
    _isTooLarge = read == E_OUTOFMEMORY;
    StartReading({reinterpret_cast<const unsigned char*>(_fileContent.data()), _fileContent.size()});
}

// Comparing with the count at construction lets a stream that is made and destroyed during another
// exception's unwinding still save.
KEPMathStream::~KEPMathStream()
{
    // A stream that was never written to would need memory for its header, which a destructor must not ask for.
    if (std::uncaught_exceptions() > _nbUncaughtExceptions)
        Discard();
    else if (_output)
        Close();
}

void KEPMathStream::StartReading(std::span<const unsigned char> bytes)
{
    _isReading = true;
    _input = bytes;
    _position = 0;
    if (ReadULong() != Magic)
        _failed = true;
    // A header cut short fails here, so _failed is tested only afterwards; a failed stream gets
    // the oldest version instead of zero.
    const int version = ReadLong();
    _impl.SetVersion(_failed ? KEPMathStreamImpl::UnbootedVersion : version);
    _impl._isFixed = true;
}

bool KEPMathStream::MakeRoom(std::size_t size)
{
    if (_isReading || _isClosed)
        _failed = true;
    if (_failed)
        return false;

    if (_position + size > _allocated) {
        // A first write of 4 bytes needs 12 with the header and gets 256; 8 more at position 250
        // need 258 and get 512.
        const std::size_t capacity = std::max({_position + size, 2 * _allocated, std::size_t(256)});
        // Ownership is let go because realloc frees the old block on success; on failure that
        // block is still valid and is taken back.
        unsigned char* const written = _output.release();
        // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): realloc may move the pages instead of copying them
        auto* const grown = static_cast<unsigned char*>(std::realloc(written, capacity));
        _output.reset(grown ? grown : written);
        if (!grown) {
            _failed = true;
            return false;
        }
        _allocated = capacity;
    }
    if (!_impl._isFixed) {
        const std::uint32_t header[] = {Magic, static_cast<std::uint32_t>(_impl._version)};
        std::memcpy(_output.get(), header, HeaderSize);
        _impl._isFixed = true;
    }
    _capacity = _allocated;
    return true;
}

std::span<const unsigned char> KEPMathStream::GetBytes()
{
    if (_isReading)
        return _input;
    if (!_impl._isFixed && !MakeRoom(0))
        return {};
    _areBytesGiven = true;
    return {_output.get(), _position};
}

void KEPMathStream::Truncate(std::int64_t position)
{
    if (_isReading || _isClosed || position < static_cast<std::int64_t>(HeaderSize) ||
        position > GetCurrentPosition()) {
        _failed = true;
        return;
    }
    _position = static_cast<std::size_t>(position);
    // Nothing that is left depends on the version, so it may be set again; the next write puts it in the header.
    if (_position == HeaderSize && !_areBytesGiven) {
        // The buffer stays, which is how IsTakenBack tells this stream from a new one; the zero
        // _capacity sends the next write through MakeRoom.
        _impl._isFixed = false;
        _capacity = 0;
    }
}

KEPStatus KEPMathStream::Close()
{
    if (_isReading || _isClosed)
        return GetStatus();
    // Tested before GetBytes, which would write the header again and fix the version, hiding that
    // everything was taken back.
    if (_file && IsTakenBack()) {
        // Nothing that was written stands, so the file that was at the path stays, and none is made where there was
        // none: a record that a writer refused must not cost the earlier save.
        _isClosed = true;
        _capacity = 0;
        _file->Discard();
        return GetStatus();
    }
    const std::span<const unsigned char> bytes = GetBytes();
    _isClosed = true;
    _capacity = 0;
    if (_file) {
        if (_failed)
            _file->Discard();
        else if (KEPFailed(_file->Close({reinterpret_cast<const char*>(bytes.data()), bytes.size()})))
            _failed = true;
    }
    return GetStatus();
}

void KEPMathStream::Discard()
{
    _failed = true;
    if (_isReading || _isClosed)
        return;
    _isClosed = true;
    _capacity = 0;
    if (_file)
        _file->Discard();
}

bool KEPMathStream::Expect(std::int64_t count, std::size_t itemSize)
{
    // Dividing avoids an overflow of count times itemSize: with 20 bytes left and items of 8, a
    // count of 2 passes and 3 fails.
    if (count < 0 || static_cast<std::size_t>(count) > GetNbBytesLeft() / std::max<std::size_t>(itemSize, 1))
        _failed = true;
    return !_failed;
}

void KEPMathStream::WriteUChar(const unsigned char* bytes, int count, const char*)
{
    if (count < 0)
        _failed = true;
    else
        WriteBytes(bytes, count);
}

void KEPMathStream::ReadUChar(unsigned char* bytes, int count, const char*)
{
    if (count < 0)
        _failed = true;
    else
        ReadBytes(bytes, count);
}

void KEPMathStream::OpenWriteStreamHeader(std::int64_t& position, std::uint16_t& word, int version)
{
    word = static_cast<std::uint16_t>(version);
    WriteValue(word);
    WriteValue<std::int64_t>(0);
    position = GetCurrentPosition();
}

void KEPMathStream::CloseWriteStreamHeader(std::int64_t position, std::uint16_t)
{
    // The length belongs in the 8 bytes before position. A block opened at 8 has its word there,
    // its length at 10 and position 18; after three doubles the stream is at 42, and 24 is stored
    // at 10.
    const std::int64_t length = GetCurrentPosition() - position;
    if (_capacity == 0 || length < 0 || position < static_cast<std::int64_t>(HeaderSize + sizeof length))
        _failed = true;
    if (!_failed)
        std::memcpy(_output.get() + position - sizeof length, &length, sizeof length);
}

void KEPMathStream::OpenReadStreamHeader(std::int64_t& end, std::uint16_t& word, int version)
{
    ReadValue(word);
    const auto length = Read<std::int64_t>();
    if (word > version)
        _failed = true;
    end = GetCurrentPosition() + (Expect(length, 1) ? length : 0);
}

void KEPMathStream::CloseReadStreamHeader(std::int64_t end, std::uint16_t)
{
    // Having read too far makes the difference negative, which Expect refuses.
    if (Expect(end - GetCurrentPosition(), 1))
        _position = static_cast<std::size_t>(end);
}
