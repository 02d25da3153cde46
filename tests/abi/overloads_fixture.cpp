// Overloaded virtuals, which Microsoft's ABI groups at the first one's place in reverse order: the
// layout check must reject the declaration order given for it in overloads_fixture.vtables.
struct Overloads {
    virtual ~Overloads();
    virtual void first();
    virtual void put(int value);
    virtual void second();
    virtual void put(double value);
};

void use_overloads(Overloads* overloads) {
    overloads->first();
}
