/*
 * Sends text to the first destination that is set: a redirection, a string, a file, else the
 * standard output. Numbers and addresses are formatted first and then pass through the string_view
 * overload, which alone makes that choice. HasFailed and Flush follow the redirection, whereas the
 * destructor and Close finish the output's own file even while it is redirected.
 */
#include "gorvik/platform/io/KEPZOLOutput.h"

#include <utility>

namespace {

// The significant digits of a real number, as a host's text output shows them.
constexpr int significantDigits = 6;

} // namespace

KEPZOLOutput KEPZOLOutput::ToString(std::string& text)
{
    KEPZOLOutput output;
    output._text = &text;
    return output;
}

KEPZOLOutput KEPZOLOutput::ToFile(const KEPUnicodeString& path, KEPOutputFile::Mode mode)
{
    KEPZOLOutput output;
    output._file = std::make_unique<KEPOutputFile>(path, mode);
    return output;
}

KEPZOLOutput::~KEPZOLOutput()
{
    // Null also for an output that was moved from, whose file now belongs to the new one.
    if (!_file)
        return;
    // An output made while one exception unwinds starts with a count of 1 and still saves if it
    // ends normally, as 1 > 1 is false. A further exception makes it 2 and discards the file.
    if (std::uncaught_exceptions() > _nbUncaughtExceptions)
        _file->Discard();
    else
        _file->Close();
}

KEPZOLOutput& KEPZOLOutput::GetOut()
{
    static KEPZOLOutput shared;
    return shared;
}

KEPZOLOutput* KEPZOLOutput::Redirect(KEPZOLOutput* target)
{
    // An output redirected to itself would recurse without end, so that target counts as null.
    // Callers must avoid longer loops themselves.
    return std::exchange(_redirection, target == this ? nullptr : target);
}

KEPZOLOutput& KEPZOLOutput::operator<<(std::string_view text)
{
    if (_redirection)
        *_redirection << text;
    else if (_text)
        _text->append(text);
    else if (_file)
        _file->Write(text);
    else if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        _failed = true;
    return *this;
}

KEPZOLOutput& KEPZOLOutput::operator<<(double value)
{
    std::string digits;
    KEPAppendGeneral(digits, value, significantDigits);
    return *this << std::string_view(digits);
}

KEPZOLOutput& KEPZOLOutput::operator<<(const void* address)
{
    std::string digits = "0x";
    KEPAppendHexadecimal(digits, reinterpret_cast<std::uintptr_t>(address));
    return *this << std::string_view(digits);
}

bool KEPZOLOutput::HasFailed() const
{
    if (_redirection)
        return _redirection->HasFailed();
    return _file ? _file->HasFailed() : _failed;
}

KEPStatus KEPZOLOutput::Flush()
{
    if (_redirection)
        return _redirection->Flush();
    if (_file)
        _file->Flush();
    else if (!_text && std::fflush(stdout) != 0)
        _failed = true;
    // Earlier losses count too: _failed is not reset by a flush that succeeds.
    return HasFailed() ? E_FAIL : S_OK;
}

KEPStatus KEPZOLOutput::Close()
{
    return _file ? _file->Close() : Flush();
}
