// A view's strides step over whole records, so a field of every record is read in place.
// Views are marked read-only: records change only through the engine.
#include "python/pyviews.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "geometry/shapes.h"
#include "tools/evolve/history.h"

namespace py = pybind11;

namespace {

// The flag is set on the array object itself; the parameter is another reference to the same
// array, so no data is copied.
py::array readonly(py::array view)
{
    view.attr("setflags")(py::arg("write") = false);
    return view;
}

py::dtype structured(const py::list& names, const py::list& formats, const py::list& offsets, std::size_t size)
{
    py::dict layout;
    layout["names"] = names;
    layout["formats"] = formats;
    layout["offsets"] = offsets;
    // The size is stated outright so that padding at the end of the C++ struct counts; NumPy would
    // otherwise end the type at its last field and elements would not line up with the structs.
    layout["itemsize"] = size;
    return py::dtype::from_args(layout);
}

// Made once: building a structured type costs more than the view itself.
const py::dtype& recordtype()
{
    // Held by a pointer that is never deleted: a static dtype would drop its Python reference at
    // program exit, when the interpreter may already be gone.
    static const py::dtype* type = [] {
        py::list names, formats, offsets;
        const auto add = [&](const char* name, py::object format, std::size_t offset) {
            names.append(name);
            formats.append(format);
            offsets.append(offset);
        };
        add("generation", py::str("<i4"), offsetof(chrome, generation));
        add("anglefit", py::str("<f8"), offsetof(chrome, anglefit));
        add("lengthfit", py::str("<f8"), offsetof(chrome, lengthfit));
        add("fitness", py::str("<f8"), offsetof(chrome, fitness));
        // A subarray field: each record's genes appear as vertex_count rows of 3 doubles, which
        // needs the vertices to lie in the record without gaps.
        add("genes", py::make_tuple("<f8", py::make_tuple(vertex_count, 3)), offsetof(chrome, genes));
        return new py::dtype(structured(names, formats, offsets, sizeof(chrome)));
    }();
    return *type;
}

// offsetof wants a member's name, but the column table holds pointers to members, so the distance
// is measured on a real row instead.
template <typename Field>
std::size_t offsetin(Field historyrow::*member)
{
    static const historyrow row{};
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&(row.*member)) -
                                    reinterpret_cast<const char*>(&row));
}

py::dtype historytype()
{
    py::list names, formats, offsets;
    for (const historycolumn& column : historycolumns) {
        names.append(column.name);
        // A column with whole set is a 4-byte integer; with whole null it is a double found
        // through real. The format and the offset must make the same choice.
        formats.append(column.whole ? "<i4" : "<f8");
        offsets.append(column.whole ? offsetin(column.whole) : offsetin(column.real));
    }
    return structured(names, formats, offsets, sizeof(historyrow));
}

}  // namespace

py::array recordsview(pyrun& p, py::handle owner)
{
    const py::ssize_t stride = sizeof(chrome);
    // Passing an owner makes pybind11 wrap the memory without copying and keeps the owner alive as
    // long as the view, so owner must be the object that holds the run.
    return readonly(py::array(recordtype(), {py::ssize_t(population)}, {stride}, rankedrecords(p.run.state), owner));
}

py::array fitview(pyrun& p, py::handle owner, double chrome::*field)
{
    const chrome* first = rankedrecords(p.run.state);
    const py::ssize_t stride = sizeof(chrome);
    // Starts at the field inside the first ranked record and steps by whole records: element 2
    // lies 2 * sizeof(chrome) bytes further on.
    return readonly(py::array_t<double>({py::ssize_t(population)}, {stride}, &(first->*field), owner));
}

py::array genesview(pyrun& p, py::handle owner)
{
    // Bytes to step for record, vertex and coordinate: element [i, v, 1] is the y of vertex v, at
    // i * sizeof(chrome) + v * sizeof(vertex) + 8 from the start.
    const py::ssize_t strides[] = {sizeof(chrome), sizeof(vertex), sizeof(double)};
    return readonly(py::array_t<double>({py::ssize_t(population), py::ssize_t(vertex_count), py::ssize_t(3)},
                                        {strides[0], strides[1], strides[2]}, &rankedrecords(p.run.state)[0].genes[0].x,
                                        owner));
}

py::array historyarray(const historyseries& series)
{
    // Unlike the views this is a copy: the rows are gathered from eachrow and the array owns its
    // memory, so later generations do not change it.
    std::vector<historyrow> rows;
    eachrow(series, [&](const historyrow& row) { rows.push_back(row); });
    py::array table(historytype(), {py::ssize_t(rows.size())}, {py::ssize_t(sizeof(historyrow))});
    // The dtype has historyrow's own offsets and size, so the rows can be copied as one block.
    // With no rows the array has length 0 and data() may be null, so the copy is left out.
    if (!rows.empty())
        std::memcpy(table.mutable_data(), rows.data(), rows.size() * sizeof(historyrow));
    return table;
}

// The tables live as long as the program: their owner is a capsule that frees nothing,
// which tells NumPy not to copy.
py::array basevertices()
{
    const py::capsule constant(&vertices[0], [](void*) {});
    // Without strides NumPy assumes packed rows, so a vertex has to be exactly three doubles.
    return readonly(py::array_t<double>({py::ssize_t(vertex_count), py::ssize_t(3)}, &vertices[0].x, constant));
}

py::array basefaces()
{
    // The array below steps 12 bytes a row; padding or a fourth member in indexface would shift
    // every face after the first, so the build stops instead.
    static_assert(sizeof(indexface) == 3 * sizeof(std::int32_t));
    const py::capsule constant(&indices[0], [](void*) {});
    return readonly(py::array_t<std::int32_t>({py::ssize_t(index_count), py::ssize_t(3)}, &indices[0].a, constant));
}
