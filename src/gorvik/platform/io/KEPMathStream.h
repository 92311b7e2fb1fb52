#pragma once

#include "gorvik/platform/io/KEPFile.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <span>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "Streams copy little-endian values as they lie in memory");

enum KEPZOLStreamType : int { eKEPWriteStream = 11, eKEPReadStream = 28 };

/// The version of a stream, which decides the layout of the records in it.
class KEP_EXPORT KEPMathStreamImpl {
public:
    /// Below every level that a format tests: the oldest layout.
    static constexpr int UnbootedVersion = 999;
    static constexpr int CurrentVersion = 1715;

    int GetVersion() const { return _version; }
    /// False, with nothing changed, on a reading stream and after the first write.
    bool SetVersion(int version);
    /// Raises the unbooted version to the current one, where SetVersion could.
    void BootSingleVersion();

private:
    friend class KEPMathStream;

    int _version = CurrentVersion;
    bool _isFixed = false;
};

/// A typed binary stream on a file or in memory: a magic number, the version, then little-endian values and blocks.
///
/// The value operations answer no status. Instead a failure sticks: from then on reads give zeros and nothing
/// reaches the file, so a caller tests HasFailed once after a record. Labels are for the reader of the code and are not
/// stored.
class KEP_EXPORT KEPMathStream {
public:
    /// Writes to memory.
    KEPMathStream() = default;
    /// Reads from memory, which must outlive the stream.
    explicit KEPMathStream(std::span<const unsigned char> bytes);
    /// Reads or writes a file. What is written reaches the file at Close, whole, or not at all: until then the file
    /// that was at the path stays as it was. A stream that wrote and then took everything back wrote nothing, and
    /// leaves that file as it was even then; one that is closed without having written makes a file of its header.
    /// A file to read is loaded whole, but its header is read first: the stream fails at once on a file that is no
    /// stream, whatever its size, and on one that the process could not hold.
    KEPMathStream(const KEPUnicodeString& path, KEPZOLStreamType type);
    /// Closes the stream, which saves what was written to its path, unless the destructor runs while an exception
    /// unwinds or the stream has failed: then the file at the path stays as it was. So does a stream that was never
    /// written to: only Close makes a file of its header alone.
    virtual ~KEPMathStream();
    KEPMathStream(const KEPMathStream&) = delete;
    KEPMathStream& operator=(const KEPMathStream&) = delete;

    KEPMathStreamImpl* GetImpl() { return &_impl; }
    const KEPMathStreamImpl* GetImpl() const { return &_impl; }
    int GetVersion() const { return _impl.GetVersion(); }
    bool SetVersion(int version) { return _impl.SetVersion(version); }

    bool HasFailed() const { return _failed; }
    /// E_FAIL when the stream has failed, E_OUTOFMEMORY when its file is larger than the process could hold; else S_OK.
    KEPStatus GetStatus() const { return !_failed ? S_OK : _isTooLarge ? E_OUTOFMEMORY : E_FAIL; }
    /// For a reader that finds a value that cannot be.
    void SetFailed() { _failed = true; }
    /// Finishes a writing stream and answers its status. The destructor does so too, but cannot tell of a failure. A
    /// stream on a path whose every write was taken back leaves the file at the path as it was.
    KEPStatus Close();
    /// Finishes a writing stream without putting anything in its file, whose earlier content stays; the stream fails.
    void Discard();

    /// The whole stream, header included. Asking a writing stream fixes its version.
    std::span<const unsigned char> GetBytes();
    std::int64_t GetLength() { return static_cast<std::int64_t>(GetBytes().size()); }
    std::int64_t GetCurrentPosition() const { return static_cast<std::int64_t>(_position); }
    /// Takes back what was written from that position on, which GetCurrentPosition gave, so that a writer that refuses
    /// a record half-way leaves none of it. A stream that is reading or closed, or a position past the end, fails it.
    /// Taking back everything frees the version again, as on a new stream, unless the bytes were asked for.
    void Truncate(std::int64_t position);
    std::size_t GetNbBytesLeft() const { return _failed || !_isReading ? 0 : _input.size() - _position; }
    /// Whether that many items, of at least that size, can follow; the stream fails when not. Ask before reserving.
    bool Expect(std::int64_t count, std::size_t itemSize);

    void WriteBoolean(bool value, const char* = "") { WriteValue<unsigned char>(value ? 1 : 0); }
    void WriteLong(std::int32_t value, const char* = "") { WriteValue(value); }
    void WriteULong(std::uint32_t value, const char* = "") { WriteValue(value); }
    void WriteFloat(float value, const char* = "") { WriteValue(value); }
    void WriteDouble(double value, const char* = "") { WriteValue(value); }
    void WritePoint(const KEPMathPoint& value, const char* = "") { WriteValue(value); }
    void WriteVector(const KEPMathVector& value, const char* = "") { WriteValue(value); }
    /// The three columns of the matrix, then the translation.
    void WriteTransformation(const KEPMathTransformation& value, const char* = "") { WriteValue(value); }
    void WriteUChar(const unsigned char* bytes, int count, const char* = "");
    /// The same bytes as writing the values one by one.
    template <class T>
    void WriteArray(const T* values, std::size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        WriteBytes(values, count * sizeof(T));
    }

    void ReadBoolean(unsigned char& value, const char* = "") { ReadValue(value); }
    void ReadLong(std::int32_t& value, const char* = "") { ReadValue(value); }
    void ReadULong(std::uint32_t& value, const char* = "") { ReadValue(value); }
    void ReadFloat(float& value, const char* = "") { ReadValue(value); }
    void ReadDouble(double& value, const char* = "") { ReadValue(value); }
    void ReadPoint(KEPMathPoint& value, const char* = "") { ReadValue(value); }
    void ReadVector(KEPMathVector& value, const char* = "") { ReadValue(value); }
    void ReadTransformation(KEPMathTransformation& value, const char* = "") { ReadValue(value); }
    void ReadUChar(unsigned char* bytes, int count, const char* = "");
    template <class T>
    void ReadArray(T* values, std::size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        ReadBytes(values, count * sizeof(T));
    }

    /// The same reads, as expressions.
    bool ReadBoolean() { return Read<unsigned char>() != 0; }
    std::int32_t ReadLong() { return Read<std::int32_t>(); }
    std::uint32_t ReadULong() { return Read<std::uint32_t>(); }
    float ReadFloat() { return Read<float>(); }
    double ReadDouble() { return Read<double>(); }
    KEPMathPoint ReadPoint() { return Read<KEPMathPoint>(); }
    KEPMathVector ReadVector() { return Read<KEPMathVector>(); }

    /// Opens a block: its version, kept in the word, and its length, which the closing call fills in. Blocks nest.
    void OpenWriteStreamHeader(std::int64_t& position, std::uint16_t& word, int version);
    void CloseWriteStreamHeader(std::int64_t position, std::uint16_t word);
    /// Gives the block's end and its version, and fails the stream for a version newer than the reader's.
    void OpenReadStreamHeader(std::int64_t& end, std::uint16_t& word, int version);
    /// Skips what is left of the block. Having read past its end fails the stream.
    void CloseReadStreamHeader(std::int64_t end, std::uint16_t word);

private:
    static constexpr std::uint32_t Magic = 0x5350454B; // "KEPS"
    static constexpr std::size_t HeaderSize = 8;

    template <class T>
    void WriteValue(const T& value)
    {
        WriteBytes(&value, sizeof value);
    }

    template <class T>
    void ReadValue(T& value)
    {
        ReadBytes(&value, sizeof value);
    }

    template <class T>
    T Read()
    {
        T value;
        ReadValue(value);
        return value;
    }

    void WriteBytes(const void* bytes, std::size_t size)
    {
        if (size == 0 || (_position + size > _capacity && !MakeRoom(size)))
            return;
        std::memcpy(_output.get() + _position, bytes, size);
        _position += size;
    }

    void ReadBytes(void* bytes, std::size_t size)
    {
        if (size == 0)
            return;
        if (size > GetNbBytesLeft()) [[unlikely]] {
            _failed = true;
            std::memset(bytes, 0, size);
            return;
        }
        std::memcpy(bytes, _input.data() + _position, size);
        _position += size;
    }

    /// Whether something was written and everything taken back, which leaves the stream as a new one.
    bool IsTakenBack() const { return _output && !_impl._isFixed; }
    bool MakeRoom(std::size_t size);
    void StartReading(std::span<const unsigned char> bytes);

    KEPMathStreamImpl _impl;
    std::size_t _position = HeaderSize;
    bool _isReading = false;
    bool _isClosed = false;
    bool _failed = false;
    bool _areBytesGiven = false; ///< Whether GetBytes handed out the header, and with it the version.
    bool _isTooLarge = false;    ///< Whether the file to read was refused for its size.
    /// Those in flight when the stream was made: a destructor that sees more runs for an exception.
    int _nbUncaughtExceptions = std::uncaught_exceptions();

    std::span<const unsigned char> _input;
    std::string _fileContent;

    /// Grown with realloc, which moves a large buffer by remapping its pages rather than copying and touching them.
    struct FreeBytes {
        // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): the buffer comes from realloc
        void operator()(unsigned char* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<unsigned char[], FreeBytes> _output;
    std::size_t _allocated = 0;
    /// _allocated, or 0 whenever a write needs more than a copy: reading, closed, or with the version still free.
    std::size_t _capacity = 0;
    std::unique_ptr<KEPOutputFile> _file;
};
