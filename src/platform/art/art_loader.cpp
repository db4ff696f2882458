/*
 * Turns one SVG file into linked class templates in a single pass through FileReader. It first
 * finds the class symbols, then has the object reader parse each into a tree of nodes, and finally
 * resolves the instances that the reader noted as uses. Cycles are ruled out before linking, and
 * sizes are measured after it, because measuring follows the links and would not end on a cycle.
 */
#include "platform/art/art_loader.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/art/art_document.h"
#include "platform/art/art_object_reader.h"

namespace platform {

using art::ArtClass;
using art::ArtNode;
namespace fs = std::filesystem;

namespace {

// Reads the classes of one file, then links the instances of classes to the
// classes they show and checks what only the whole file can tell.
class FileReader {
public:
    explicit FileReader(fs::path file) : doc_(std::move(file)), objects_(doc_) {}

    // Symbols are all collected before any is parsed, so a class may show one that stands later in
    // the file. Parsing goes in name order, as the map does, but the result is in document order.
    std::vector<std::shared_ptr<ArtClass>> run() {
        collectSymbols(doc_.root());
        for (auto& [name, cls] : classes_) {
            doc_.enterClass(symbolNodes_.at(name));
            cls->root = objects_.parseSymbol(symbolNodes_.at(name));
        }
        checkNoCycles();
        // Each instance node shares ownership of the class it shows. With cycles already refused,
        // these pointers cannot form a ring that would keep itself alive.
        for (auto& u : objects_.uses())
            u.node->cls = classes_.at(u.node->className);
        checkSizes();
        std::vector<std::shared_ptr<ArtClass>> out;
        for (auto& name : classOrder_)
            out.push_back(classes_.at(name));
        return out;
    }

private:
    using Size = std::pair<size_t, int>;  // objects in one instance, classes nested

    // Goes down into symbols as well, so a symbol nested in another is a class of its own, listed
    // after the outer one.
    void collectSymbols(pugi::xml_node n) {
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            if (art::ArtDocument::isSymbol(c)) {
                std::string id = c.attribute("id").value();
                if (id.empty()) doc_.fail(c, "a class symbol needs an id (its class name)");
                auto cls = std::make_shared<ArtClass>();
                cls->name = id;
                cls->file = doc_.file();
                cls->line = doc_.lineOf(c);
                classes_[id] = cls;
                symbolNodes_[id] = c;
                classOrder_.push_back(id);
            }
            collectSymbols(c);
        }
    }

    // Classes may not contain themselves, directly or further down.
    void checkNoCycles() {
        std::map<std::string, std::vector<const art::ArtUse*>> usesOf;
        for (auto& u : objects_.uses())
            usesOf[u.owner].push_back(&u);
        // A name not yet seen gets 0 from the map, which stands for unvisited.
        std::map<std::string, int> state;  // 1 visiting, 2 done
        std::function<void(const std::string&)> visit = [&](const std::string& cls) {
            state[cls] = 1;
            for (const art::ArtUse* u : usesOf[cls]) {
                int s = state[u->node->className];
                // Meeting a class still being visited closes a ring. If A shows B and B shows A,
                // visiting A leads to B, whose use of A finds state 1 and is the element reported.
                if (s == 1) doc_.fail(u->element, "class \"" + u->node->className + "\" contains itself");
                if (s == 0) visit(u->node->className);
            }
            state[cls] = 2;
        };
        for (auto& name : classOrder_)
            if (state[name] == 0) visit(name);
    }

    void checkSizes() {
        for (auto& name : classOrder_) {
            auto [count, depth] = measure(*classes_.at(name));
            if (count > ArtLoader::MAX_OBJECTS)
                doc_.fail(symbolNodes_.at(name), "an instance of this class would hold more than " +
                                                     std::to_string(ArtLoader::MAX_OBJECTS) + " objects");
            if (depth > ArtLoader::MAX_INSTANCE_DEPTH)
                doc_.fail(symbolNodes_.at(name), "classes nest deeper than " +
                                                     std::to_string(ArtLoader::MAX_INSTANCE_DEPTH) +
                                                     " levels here");
        }
    }

    // Each class is measured once and remembered. Without that, a chain of 30 classes that each
    // show the next one twice would take about 2 to the 30th walks.
    Size measure(const ArtClass& cls) {
        auto it = sizes_.find(&cls);
        if (it != sizes_.end()) return it->second;
        size_t count = 0;
        int depth = 0;
        walk(*cls.root, count, depth);
        // The class itself is one level, so a class without instances has depth 1 and one that
        // shows it has depth 2.
        Size r{count, depth + 1};
        sizes_[&cls] = r;
        return r;
    }

    // Counts are capped just past the limit, so that they cannot overflow.
    void walk(const ArtNode& node, size_t& count, int& depth) {
        if (node.kind == ArtNode::Kind::Instance) {
            // An instance adds its class's objects and none for itself, since build() puts the
            // class's root in its place. A group with two instances of a class of 3 objects counts
            // 1 + 3 + 3 = 7.
            auto [c, d] = measure(*node.cls);
            count = std::min(count + c, ArtLoader::MAX_OBJECTS + 1);
            depth = std::max(depth, d);
            return;
        }
        count = std::min(count + 1, ArtLoader::MAX_OBJECTS + 1);
        for (auto& c : node.children)
            walk(*c, count, depth);
        for (auto& t : node.tracks)
            walk(*t.node, count, depth);
        // Button states and the mask are built as objects too, so they count; those left null are
        // skipped.
        for (auto* s : {&node.up, &node.over, &node.down, &node.hit, &node.mask})
            if (*s) walk(**s, count, depth);
    }

    // Must stay declared before objects_, which is constructed from it.
    art::ArtDocument doc_;
    art::ArtObjectReader objects_;
    std::map<std::string, std::shared_ptr<ArtClass>> classes_;
    std::map<std::string, pugi::xml_node> symbolNodes_;
    std::vector<std::string> classOrder_;
    std::map<const ArtClass*, Size> sizes_;
};

}  // namespace

std::vector<std::shared_ptr<ArtClass>> ArtLoader::loadFile(const fs::path& file) {
    return FileReader(file).run();
}

}  // namespace platform
