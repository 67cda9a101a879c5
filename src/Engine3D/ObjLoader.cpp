// CObjLoader: line dispatch, face forms, copying into the mesh and smooth normals.
#include "Engine3D/ObjLoader.h"

#include <charconv>
#include <memory>

#include "Engine3D/FrameData.h"
#include "Engine3D/Mesh.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// 1 / sqrt(3).
constexpr float UNUSED_VERTEX_NORMAL = 0.57735026918962576f;

// Reads numbers the way the C library's scanf does in the "C" locale: whitespace before a number
// is skipped, a literal must follow at once.
class CLineScanner {
public:
    explicit CLineScanner(std::string_view text, size_t nStart) : m_text(text), m_nPos(nStart) {}

    bool Literal(char c)
    {
        if (m_nPos >= m_text.size() || m_text[m_nPos] != c) return false;
        ++m_nPos;
        return true;
    }
    // On success the position moves past the number, so calls in a row read successive values; on
    // failure f keeps what the caller put there.
    bool Float(float& f)
    {
        const char* p = NumberStart();
        const char* pEnd = m_text.data() + m_text.size();
        float value = 0.0f;
        const auto result = std::from_chars(p, pEnd, value);
        // A number outside the range of a float still counts as matched: value stays 0 and the
        // position moves past its digits, so the numbers after it keep their places.
        if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range) return false;
        f = value;
        m_nPos = size_t(result.ptr - m_text.data());
        return true;
    }
    bool Int(int& n)
    {
        const char* p = NumberStart();
        int value = 0;
        const auto result = std::from_chars(p, m_text.data() + m_text.size(), value);
        // Unlike in Float, a number too large for the type is a failure here, so ReadFace rejects
        // the line instead of using a made-up index.
        if (result.ec != std::errc()) return false;
        n = value;
        m_nPos = size_t(result.ptr - m_text.data());
        return true;
    }

private:
    // Skips whitespace and a plus sign, which from_chars does not take.
    const char* NumberStart()
    {
        while (m_nPos < m_text.size() && IsSpace(m_text[m_nPos])) ++m_nPos;
        // "+5" is read as 5, but the plus of "+-5" stays in place so that from_chars fails on it;
        // skipping it would let the text pass as -5.
        if (m_nPos + 1 < m_text.size() && m_text[m_nPos] == '+' && m_text[m_nPos + 1] != '-') ++m_nPos;
        return m_text.data() + m_nPos;
    }
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

    // A view only: the scanned line must outlive the scanner.
    std::string_view m_text;
    size_t m_nPos;
};

// Up to three floats after the line's keyword; those not matched keep their value.
void ScanFloats(std::string_view line, size_t nStart, float* pValues, int nCount)
{
    // Callers zero the array first, so "v 1 2" gives (1, 2, 0).
    CLineScanner scanner(line, nStart);
    for (int i = 0; i < nCount; ++i)
        if (!scanner.Float(pValues[i])) return;
}

bool StartsWith(std::string_view line, std::string_view start)
{
    // substr shortens the count at the end of the line, so a line shorter than the keyword
    // compares unequal and needs no length check.
    return line.substr(0, start.size()) == start;
}

} // namespace

// Runs before and after each parse, so nothing carries over from one file to the next. The name
// and the error text are left alone, which keeps the reason for a failure after the final Reset.
void CObjLoader::Reset()
{
    m_vertices.clear();
    m_normals.clear();
    m_faces.clear();
    m_texCoords.clear();
    m_bHasTexCoords = m_bHasFaces = m_bHasNormals = false;
    m_nLine = 0;
}

bool CObjLoader::LoadObj(CMesh* pMesh, int nFrame, const char* pszPath)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CObjLoader::LoadObj\n");
    if (!pMesh || !pszPath) return false;
    CFile file;
    if (!file.Open(pszPath, "rb")) {
        m_error = "the file could not be opened";
        LOG_Write(LOG_LEVEL_ERROR, "Unable to find or open the file: %s\n", pszPath);
        return false;
    }
    const unsigned nSize = file.GetSize();
    if (nSize > MAX_FILE_BYTES) {
        m_error = "the file is too large";
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CObjLoader::LoadObj(%s): file of %u bytes is too large\n", pszPath, nSize);
        return false;
    }
    std::string text(nSize, '\0');
    // An empty file skips the read and goes on as a text without lines.
    if (nSize > 0 && !file.Read(text.data(), nSize)) {
        m_error = "the file could not be read";
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CObjLoader::LoadObj(%s): file could not be read\n", pszPath);
        return false;
    }
    return LoadObjText(pMesh, nFrame, text, pszPath);
}

// Parses the text into the loader's own arrays, then checks and copies them into the mesh. The
// first step that fails stops the chain and has set m_error for the log line; the mesh is changed
// only once all checks have passed, so a failed load leaves it as it was.
bool CObjLoader::LoadObjText(CMesh* pMesh, int nFrame, std::string_view text, const char* pszName)
{
    if (!pMesh) return false;
    Reset();
    m_name = pszName ? pszName : "";
    m_error.clear();
    bool bOk = nFrame >= 0 && nFrame < CMesh::MAX_FRAMES;
    if (!bOk) m_error = "frame index out of range";
    bOk = bOk && ReadObjFile(text) && FillInMeshInfo(pMesh, nFrame);
    if (bOk) {
        // This must follow FillInMeshInfo: it takes positions from the stored frame and uses the
        // face indices without checking them again.
        if (!m_bHasNormals) ComputeSmoothNormals(pMesh, nFrame);
        std::vector<CMaterial>& materials = pMesh->GetMaterials();
        // Shrinking to one keeps an existing first material with its settings, while a mesh
        // without materials gets a default one. The single group made next refers to material 0,
        // so that entry has to exist.
        if (materials.empty()) materials.emplace_back();
        materials.resize(1);
        pMesh->MakeSingleGroup();
        pMesh->Touch();
    } else {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CObjLoader::LoadObj(%s): %s\n", m_name.c_str(), m_error.c_str());
    }
    Reset();
    return bOk;
}

// Splits the text into lines and sorts them by keyword; lines with other keywords are passed over.
// Only a malformed face stops the reading, as missing numbers in the other kinds stay 0.
bool CObjLoader::ReadObjFile(std::string_view text)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CObjLoader::ReadObjFile\n");
    size_t nStart = 0;
    while (nStart < text.size()) {
        size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string_view::npos) nEnd = text.size();
        std::string_view line = text.substr(nStart, nEnd - nStart);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // When the last line has no newline, nEnd is the text size and this goes one past it,
        // which ends the loop after that line has been handled.
        nStart = nEnd + 1;
        ++m_nLine;
        if (!line.empty() && line[0] == 'f') {
            if (!ReadFace(line)) return false;
        } else if (StartsWith(line, "v ")) {
            float v[3] = {0.0f, 0.0f, 0.0f};
            ScanFloats(line, 1, v, 3);
            m_vertices.emplace_back(v[0], v[1], v[2]);
        } else if (StartsWith(line, "vn")) {
            float v[3] = {0.0f, 0.0f, 0.0f};
            ScanFloats(line, 2, v, 3);
            m_normals.emplace_back(v[0], v[1], v[2]);
            // Set at the first such line, and from then on ReadFace demands a normal index in each
            // corner. Normals and texture coordinates therefore have to come before the faces that
            // use them.
            m_bHasNormals = true;
        } else if (StartsWith(line, "vt")) {
            float v[2] = {0.0f, 0.0f};
            ScanFloats(line, 2, v, 2);
            m_texCoords.emplace_back(v[0], v[1]);
            m_bHasTexCoords = true;
        }
    }
    return true;
}

// The form of a face line follows the kinds of lines that came before it in the file.
bool CObjLoader::ReadFace(std::string_view line)
{
    CLineScanner scanner(line, 1);
    CFace face;
    for (int i = 0; i < 3; ++i) {
        // File indices count from 1, so the default texture index 1 becomes 0 in FillInMeshInfo.
        // With neither texture coordinates nor normals before it, "f 3 7 9" ends up with vertices
        // and normals 2, 6, 8 and texture index 0 throughout.
        int nVertex = 0, nTexture = 1, nNormal = 0;
        bool bOk = scanner.Int(nVertex);
        if (m_bHasTexCoords && m_bHasNormals)
            bOk = bOk && scanner.Literal('/') && scanner.Int(nTexture) && scanner.Literal('/') && scanner.Int(nNormal);
        else if (m_bHasTexCoords)
            bOk = bOk && scanner.Literal('/') && scanner.Int(nTexture);
        else if (m_bHasNormals)
            bOk = bOk && scanner.Literal('/') && scanner.Literal('/') && scanner.Int(nNormal);
        if (!bOk) {
            m_error = "line " + std::to_string(m_nLine) +
                      ": the face does not have three corners of the form the earlier lines ask for";
            return false;
        }
        face.m_anVertex[i] = nVertex;
        face.m_anTexCoord[i] = nTexture;
        // Without normals in the file each corner's normal shares its vertex's index, matching the
        // one normal per vertex that ComputeSmoothNormals makes.
        face.m_anNormal[i] = m_bHasNormals ? nNormal : nVertex;
    }
    m_faces.push_back(face);
    m_bHasFaces = true;
    return true;
}

// Gives the zero-based position of the first face that does not fit, or -1 when all fit. The faces
// must already count from 0, and nNormals is the normal count of the frame being loaded.
int CObjLoader::FindBadFace(const CMesh& mesh, const std::vector<CFace>& faces, int nNormals) const
{
    const size_t nVertices = m_vertices.size(), nTexCoords = m_texCoords.size();
    // The sign is tested before the cast, since a negative int would turn into a huge size_t. An
    // index of 0 in the file arrives here as -1 and is refused.
    auto inRange = [](int n, size_t nCount) { return n >= 0 && size_t(n) < nCount; };
    for (size_t n = 0; n < faces.size(); ++n) {
        const CFace& face = faces[n];
        for (int i = 0; i < 3; ++i) {
            bool bOk = inRange(face.m_anVertex[i], nVertices) && inRange(face.m_anNormal[i], size_t(nNormals)) &&
                       (nTexCoords == 0 || inRange(face.m_anTexCoord[i], nTexCoords));
            // Faces are shared by all frames: their normal indices must fit the other frames too.
            for (int f = 0; bOk && m_bHasNormals && f < mesh.GetFrameCount(); ++f) {
                const CFrameData* pFrame = mesh.GetFrame(f);
                bOk = !pFrame || inRange(face.m_anNormal[i], pFrame->m_normals.size());
            }
            if (!bOk) return int(n);
        }
    }
    return -1;
}

// Works on a copy of the faces and finishes every check before the first change to the mesh. The
// first file loaded into a mesh supplies the faces; later frames keep those, and they are checked
// against the new file's counts.
bool CObjLoader::FillInMeshInfo(CMesh* pMesh, int nFrame)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CObjLoader::FillInMeshInfo\n");
    const int nVertices = int(m_vertices.size());
    const int nNormals = m_bHasNormals ? int(m_normals.size()) : nVertices;
    std::vector<CFace> faces = pMesh->GetFaces();
    const bool bNewFaces = faces.empty();
    if (bNewFaces) {
        faces = m_faces;
        for (CFace& face : faces) {
            face.m_pMesh = pMesh;
            for (int i = 0; i < 3; ++i) {
                --face.m_anVertex[i];
                --face.m_anNormal[i];
                --face.m_anTexCoord[i];
            }
        }
    }
    for (int f = 0; f < pMesh->GetFrameCount(); ++f) {
        const CFrameData* pFrame = pMesh->GetFrame(f);
        // The shared faces index the vertices of every frame, so all frames need the same number
        // of them.
        if (pFrame && pFrame->GetVertexCount() != nVertices) {
            m_error = "the frame's vertex count differs from the mesh's other frames";
            return false;
        }
    }
    const int nBad = FindBadFace(*pMesh, faces, nNormals);
    if (nBad >= 0) {
        m_error = "face " + std::to_string(nBad + 1) + " has an index out of range";
        return false;
    }
    // Frames may arrive in any order: loading frame 3 into a mesh that has only frame 0 makes four
    // slots and leaves 1 and 2 empty.
    pMesh->GrowFrames(nFrame + 1);
    if (bNewFaces) pMesh->GetFaces() = std::move(faces);
    pMesh->SetVertexCount(nVertices);
    pMesh->SetNormalCount(nNormals);
    // Replaced on each load, unlike the faces, which is why FindBadFace tests texture indices
    // against this file's coordinates and not the mesh's old ones.
    pMesh->GetTexCoords() = m_texCoords;
    if (!pMesh->GetFrame(nFrame)) {
        auto pFrame = std::make_unique<CFrameData>(nVertices, nNormals);
        pFrame->m_vertices = m_vertices;
        if (m_bHasNormals) pFrame->m_normals = m_normals;
        else pFrame->m_normals.assign(size_t(nNormals), CVec3f(1.0f, 0.0f, 0.0f));
        pFrame->ComputeBounds(nVertices);
        pMesh->SetFrame(nFrame, std::move(pFrame));
    }
    return true;
}

// Each face adds its cross product to its three vertices, and each vertex's sum is then averaged
// and brought to unit length. A cross product is twice as long as the triangle's area, so larger
// faces pull the normal more strongly toward their own direction.
void CObjLoader::ComputeSmoothNormals(CMesh* pMesh, int nFrame) const
{
    CFrameData* pFrame = pMesh->GetFrame(nFrame);
    if (!pFrame) return;
    const std::vector<CVec3f>& v = pFrame->m_vertices;
    const size_t nVertices = v.size();
    std::vector<CVec3f> sums(nVertices);
    std::vector<int> counts(nVertices, 0);
    // Faces are added in order, so each vertex's sum is taken in face order.
    for (const CFace& face : pMesh->GetFaces()) {
        const CVec3f& a = v[size_t(face.m_anVertex[0])];
        const CVec3f& b = v[size_t(face.m_anVertex[1])];
        const CVec3f& c = v[size_t(face.m_anVertex[2])];
        // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) the edges are (1, 0, 0) and (-1, 1, 0),
        // and their product is (0, 0, 1).
        const CVec3f weighted = (b - a).Cross(c - b);
        for (int i = 0; i < 3; ++i) {
            const int n = face.m_anVertex[i];
            // A face that names a vertex twice counts once for it: corners 5, 5, 7 add one to
            // vertex 5 and one to vertex 7.
            if ((i > 0 && n == face.m_anVertex[0]) || (i > 1 && n == face.m_anVertex[1])) continue;
            sums[size_t(n)] += weighted;
            ++counts[size_t(n)];
        }
    }
    if (pFrame->m_normals.size() < nVertices) pFrame->m_normals.resize(nVertices, CVec3f(1.0f, 0.0f, 0.0f));
    for (size_t i = 0; i < nVertices; ++i) {
        if (counts[i] == 0) {
            // The empty sum divided by zero: equal components of the largest float, made unit length.
            pFrame->m_normals[i] = CVec3f(UNUSED_VERTEX_NORMAL, UNUSED_VERTEX_NORMAL, UNUSED_VERTEX_NORMAL);
            continue;
        }
        // The negative count turns the normal to the other side of the face: the sum (0, 0, 1)
        // from one face becomes (0, 0, -1).
        CVec3f normal = sums[i] / float(-counts[i]);
        normal.Normalize(1e-6f);
        pFrame->m_normals[i] = normal;
    }
    // Faces kept from an earlier file may carry normal indices of their own, which would not match
    // the per-vertex normals just written.
    for (CFace& face : pMesh->GetFaces())
        for (int i = 0; i < 3; ++i) face.m_anNormal[i] = face.m_anVertex[i];
    // Other frames must hold a normal for every vertex now that faces index normals by vertex.
    for (int f = 0; f < pMesh->GetFrameCount(); ++f) {
        CFrameData* pOther = pMesh->GetFrame(f);
        if (pOther && pOther->m_normals.size() < pOther->m_vertices.size())
            pOther->m_normals.resize(pOther->m_vertices.size(), CVec3f(1.0f, 0.0f, 0.0f));
    }
}
