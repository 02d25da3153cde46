// The designs among a document's products.
#include "convert/DocumentDesigns.h"

#include <cstring>

using adsk::core::Ptr;

std::vector<Ptr<adsk::fusion::Design>> designs_of(const Ptr<adsk::core::Document>& document) {
    std::vector<Ptr<adsk::fusion::Design>> designs;
    Ptr<adsk::core::Products> products = document->products();
    for (size_t i = 0; i < products->count(); ++i) {
        Ptr<adsk::core::Product> product = products->item(i);
        // The host's own way to ask for one class and not those derived from it.
        if (product && std::strcmp(product->objectType(), adsk::fusion::Design::classType()) == 0) {
            designs.push_back(product);
        }
    }
    return designs;
}
