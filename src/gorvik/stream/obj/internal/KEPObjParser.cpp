/*
 * Turns the text of an OBJ file into the tables of an ObjContent. ForEachStatement cuts a file
 * into lines and hands each keyword with its Line to a reader: Parser for the OBJ file itself,
 * ReadMaterialLibrary for the libraries it names. Triangles keep their indices as written until
 * the whole file is read; Parse then checks them, resolves materials by name, reverses the groups
 * and sets the normal keys, in that order. Everything gathers in the parser's own content, which
 * is moved out only on success.
 */
#include "gorvik/stream/obj/internal/KEPObjParser.h"

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/io/KEPFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

/// What is left of one line of text.
class Line {
public:
    explicit Line(std::string_view text) : _text(text) {}

    /// Empty at the end of the line.
    std::string_view TakeWord()
    {
        SkipBlanks();
        const std::string_view word(_text.begin(), std::find_if(_text.begin(), _text.end(), IsBlank));
        _text.remove_prefix(word.size());
        return word;
    }

    /// The rest of the line, without the blanks around it.
    std::string_view Rest()
    {
        SkipBlanks();
        // Only the leading blanks are consumed; the words stay for a later TakeWord.
        return {_text.begin(), std::find_if_not(_text.rbegin(), _text.rend(), IsBlank).base()};
    }

    bool IsAtNumber()
    {
        SkipBlanks();
        return !_text.empty() && ((_text[0] >= '0' && _text[0] <= '9') || _text[0] == '-' || _text[0] == '+');
    }

    bool IsAtWordEnd() const { return _text.empty() || IsBlank(_text[0]) || _text[0] == '#'; }

    bool Take(char character)
    {
        const bool isNext = _text.starts_with(character);
        _text.remove_prefix(isNext ? 1 : 0);
        return isNext;
    }

    bool Take(int& value) { return KEPTakeNumber(_text, value); }

    bool Take(float& value)
    {
        SkipBlanks();
        if (KEPTakeNumber(_text, value))
            return true;
        // Tools that compute in double precision write values too small for a float.
        double wide = 0;
        // For example, 1e-50 is read as a double and becomes 0, while 1e39 is refused, since
        // converting a double beyond the float range is undefined.
        if (!KEPTakeNumber(_text, wide) || std::abs(wide) > std::numeric_limits<float>::max())
            return false;
        value = static_cast<float>(wide);
        return true;
    }

    bool Take(float& first, float& second, float& third) { return Take(first) && Take(second) && Take(third); }

private:
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from being negative and passing for
    // blanks. A '\r' is a blank too, so lines ending in "\r\n" need no extra care.
    static bool IsBlank(char character) { return static_cast<unsigned char>(character) <= ' '; }

    void SkipBlanks()
    {
        while (!_text.empty() && IsBlank(_text[0]))
            _text.remove_prefix(1);
    }

    std::string_view _text;
};

/// Gives each line that is not blank to the reader, with its first word taken off. Stops at the first failure.
template <class ReadStatement>
KEPStatus ForEachStatement(const KEPUnicodeString& path, ReadStatement readStatement)
{
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    std::string content;
    KEP_TRY(KEPReadFile(path, content));
    std::string_view text = content;
    text.remove_prefix(text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0);

    // A file without any '\n' is split at '\r' instead.
    const char lineEnd = text.find('\n') == std::string_view::npos ? '\r' : '\n';
    while (!text.empty()) {
        const std::size_t length = std::min(text.find(lineEnd), text.size());
        Line line(text.substr(0, length));
        text.remove_prefix(std::min(length + 1, text.size()));
        // Blank lines are dropped here, so readers may use keyword[0] unchecked. The views point
        // into content, so a reader must copy what it keeps.
        if (const std::string_view keyword = line.TakeWord(); !keyword.empty())
            KEP_TRY(readStatement(keyword, line));
    }
    return S_OK;
}

// Shininess is scaled from 0..1000 to 0..128, so 250 becomes 32. A color with too few values does
// not fail, since the result of Take is ignored.
void ReadMaterialProperty(std::string_view keyword, Line& line, ObjMaterial& material)
{
    const auto takeColor = [&](std::array<float, 3>& color) { line.Take(color[0], color[1], color[2]); };
    if (keyword.starts_with("Ka"))
        takeColor(material.ambient);
    else if (keyword.starts_with("Kd"))
        takeColor(material.diffuse);
    else if (keyword.starts_with("Ks"))
        takeColor(material.specular);
    else if (keyword[0] == 'N' && line.Take(material.shininess))
        material.shininess = static_cast<float>(material.shininess / 1000.0) * 128;
}

KEPStatus ReadMaterialLibrary(const KEPUnicodeString& path, std::vector<ObjMaterial>& materials)
{
    // Entry 0 is the default material. It takes properties that come before the first named
    // material, and ResolveMaterials falls back to it. Assigning also drops the materials of a
    // library read earlier.
    materials.assign(1, {.name = std::string(KEPObjDefaultName)});
    return ForEachStatement(path, [&](std::string_view keyword, Line& line) {
        if (keyword[0] == 'n')
            materials.push_back({.name = std::string(line.Rest())});
        else
            ReadMaterialProperty(keyword, line, materials.back());
        return S_OK;
    });
}

/// Reads the statements in one pass. Indices and material names may refer forward, so they are settled at the end.
class Parser {
public:
    // Keeps a reference to the path, which must outlive the parser. Entering the default group
    // makes _group valid for faces that come before any 'g' statement.
    explicit Parser(const KEPUnicodeString& path) : _path(path) { EnterGroup(KEPObjDefaultName); }

    KEPStatus Parse(ObjContent& content)
    {
        KEP_TRY(ForEachStatement(
            _path, [this](std::string_view keyword, Line& line) { return ReadStatement(keyword, line); }));
        KEP_TRY(CheckIndices());
        // This must precede the reversal, because _materialOfGroup follows the order in which the
        // groups were made. Normal keys are set after it, so with smooth groups the group made
        // last gets key 1.
        ResolveMaterials();
        std::reverse(_content.groups.begin(), _content.groups.end());
        BuildFaceIndexes();
        content = std::move(_content);
        return S_OK;
    }

private:
    /// The first character alone selects the statement.
    KEPStatus ReadStatement(std::string_view keyword, Line& line)
    {
        switch (keyword[0]) {
        case 'v':
            return ReadVertexData(keyword.size() > 1 ? keyword[1] : ' ', line);
        case 'f':
            return ReadPolygon(line);
        case 'm':
            return ReadMaterial(line);
        case 'g':
            EnterGroup(line.TakeWord());
            break;
        case 'u':
            // The name applies to the current group as a whole, replacing an earlier one, and
            // through _material to groups entered later.
            _materialOfGroup[_group] = _material = line.Rest();
            break;
        case '#':
            // The marker is looked for in the word after the one that starts with '#'. Once found,
            // it holds for the whole file.
            _content.groupsAreSmooth |= line.TakeWord().find(KEPObjSmoothGroupsMarker) != std::string_view::npos;
            break;
        default:
            break;
        }
        return S_OK;
    }

    /// A position needs its three values. Values missing from the others are zero.
    KEPStatus ReadVertexData(char kind, Line& line)
    {
        if (kind == ' ') {
            KEPMathPointf& position = _content.positions.emplace_back();
            return line.Take(position.x, position.y, position.z) ? S_OK : E_FAIL;
        }
        if (kind == 'n') {
            KEPMathPointf& normal = _content.normals.emplace_back();
            line.Take(normal.x, normal.y, normal.z);
        } else if (kind == 't') {
            auto& [u, v] = _content.textureCoords.emplace_back();
            if (line.Take(u))
                line.Take(v);
        } else if (kind != 'p') {
            return E_FAIL;
        }
        return S_OK;
    }

    /// Reads "p", "p/t", "p/t/", "p//n" or "p/t/n".
    static bool TakeCorner(Line& line, ObjCorner& corner)
    {
        corner = {};
        if (!line.IsAtNumber() || !line.Take(corner.position))
            return false;
        // In "7//3" the first pass takes one slash and finds no number, so the texture stays 0;
        // the second takes the other slash and the 3.
        for (int* index : {&corner.texture, &corner.normal}) {
            if (line.Take('/'))
                line.Take(*index);
        }
        return line.IsAtWordEnd();
    }

    // Splits a polygon into a fan around its first corner: "f 1 2 3 4" gives the triangles 1 2 3
    // and 1 3 4. The second corner is read into slot 2 because each round moves slot 2 to slot 1
    // before reading the next. Fewer than three corners fail.
    KEPStatus ReadPolygon(Line& line)
    {
        ObjFace triangle;
        if (!TakeCorner(line, triangle.corners[0]) || !TakeCorner(line, triangle.corners[2]))
            return E_FAIL;
        do {
            triangle.corners[1] = triangle.corners[2];
            // Groups store triangle indices as int, so the table must not outgrow that type.
            if (!TakeCorner(line, triangle.corners[2]) || _content.triangles.size() == std::numeric_limits<int>::max())
                return E_FAIL;
            _content.groups[_group].triangles.push_back(static_cast<int>(_content.triangles.size()));
            _content.triangles.push_back(triangle);
        } while (line.IsAtNumber());
        return S_OK;
    }

    // A name seen before returns to its group. Entering also gives the group the material now in
    // force, even if it had another.
    void EnterGroup(std::string_view word)
    {
        const std::string name(word.empty() ? KEPObjDefaultName : word);
        // A new group's index serves both groups and _materialOfGroup, so the two must grow
        // together.
        const auto [group, isNew] = _groupOfName.FindOrInsert(name, _content.groups.size());
        _group = group;
        if (isNew) {
            _content.groups.emplace_back().name = name;
            _materialOfGroup.emplace_back();
        }
        _materialOfGroup[_group] = _material;
    }

    /// The library's name is the rest of the line, blanks included, or else its first word.
    KEPStatus ReadMaterial(Line& line)
    {
        const std::string directory = _path.substr(0, _path.find_last_of("/\\") + 1);
        // The names are evaluated left to right, and Rest leaves the text in place, so "my
        // lib.mtl" is tried first and then "my".
        for (const std::string_view name : {line.Rest(), line.TakeWord()}) {
            const bool isLoaded = !name.empty() && name == _content.materialLibrary;
            _content.materialLibrary = name;
            const KEPStatus status =
                isLoaded ? S_OK : ReadMaterialLibrary(directory + std::string(name), _content.materials);
            if (KEPSucceeded(status))
                return S_OK;
            _content.materialLibrary.clear();
            // A library too large to be held is no reason to look for another.
            if (status == E_OUTOFMEMORY)
                return status;
        }
        return E_FAIL;
    }

    /// Whether an optional index is in its table. Where the file has no such table at all, the index is dropped.
    static bool SettleOptionalIndex(int& index, std::size_t tableSize)
    {
        // A size of 1 means that only entry 0 is there. In a larger table, an index of 0 stands
        // for one that was not given, and passes.
        if (tableSize == 1)
            index = 0;
        return index >= 0 && static_cast<std::size_t>(index) < tableSize;
    }

    KEPStatus CheckIndices()
    {
        for (ObjFace& triangle : _content.triangles) {
            for (ObjCorner& corner : triangle.corners) {
                // Position indices run from 1 to one less than the table size, so 0 and negative
                // ones fail.
                if (corner.position < 1 || corner.position >= std::ssize(_content.positions) ||
                    !SettleOptionalIndex(corner.texture, _content.textureCoords.size()) ||
                    !SettleOptionalIndex(corner.normal, _content.normals.size()))
                    return E_FAIL;
            }
        }
        return S_OK;
    }

    void ResolveMaterials()
    {
        // The keys are views of the names in _content.materials, which must not change while the
        // map is in use. Entry 0 is left out, since a name that is not found gets 0 anyway.
        KEPHashMap<std::string_view, int> materialOfName;
        for (int material = 1; material < std::ssize(_content.materials); ++material)
            materialOfName.Insert(_content.materials[material].name, material);
        for (std::size_t group = 0; group < _content.groups.size(); ++group) {
            if (!_materialOfGroup[group].empty())
                _content.groups[group].material = materialOfName.GetOr(_materialOfGroup[group], 0);
        }
    }

    // With smooth groups, the triangles of a group all get the group's number; otherwise triangle
    // 4 gets 5, a key of its own. Keys start at 1 either way.
    void BuildFaceIndexes()
    {
        int groupNumber = 0;
        for (const ObjGroup& group : _content.groups) {
            ++groupNumber;
            for (const int triangle : group.triangles)
                _content.triangles[triangle].normalKey = _content.groupsAreSmooth ? groupNumber : triangle + 1;
        }
    }

    const KEPUnicodeString& _path;
    ObjContent _content;
    KEPHashMap<std::string, std::size_t> _groupOfName;
    std::vector<std::string> _materialOfGroup;
    std::size_t _group = 0;
    std::string _material;
};

} // namespace

KEPStatus KEPParseObjFile(const KEPUnicodeString& path, ObjContent& content)
{
    return Parser(path).Parse(content);
}
